// labsort: sorts the records of a label file by zip and writes their order to SRTLAB.KEY on
// the drive the operator names, then starts the menu.
#pragma once

#include <string>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"

namespace labels {

constexpr ProgramInfo kLabsortProgram = {
    .name = "labsort", .usage = "labsort", .summary = "sorts a label file by zip code into SRTLAB.KEY"};

int RunLabsort(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
