// labnew: creates empty label files on drive B, lists the drive, and starts "LABELS".
#pragma once

#include <string>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"

namespace labels {

// Takes no arguments. A failure of the drives (a name the drive refuses, a missing or
// write-protected drive) is not caught here: it ends the program without starting "LABELS".
constexpr ProgramInfo kLabnewProgram = {
    .name = "labnew", .usage = "labnew", .summary = "creates a new, empty label file on drive B"};

int RunLabnew(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
