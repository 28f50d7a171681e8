// labprint: prints address labels two across, in record order or in the zip order of
// SRTLAB.KEY, with an optional alignment test, then starts the menu.
#pragma once

#include <string>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"

namespace labels {

constexpr ProgramInfo kLabprintProgram = {
    .name = "labprint", .usage = "labprint", .summary = "prints address labels two across, in record or zip order"};

int RunLabprint(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
