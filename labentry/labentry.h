// labentry LABEL-FILE RETURN-PROGRAM: the entry form on one label file. Ends by the exit
// request, which writes the counter and starts the return program, or by its error report,
// which shows the failure's code on row 24, saves the counter and rethrows the Failure.
#pragma once

#include <string>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"

namespace labels {

constexpr ProgramInfo kLabentryProgram = {
    .name = "labentry",
    .usage = "labentry LABEL-FILE RETURN-PROGRAM [RECORD]",
    .summary = "adds, fetches, changes and deletes the records of one label file on the entry form",
    .operands = 2,
    .optional_operands = 1};

int RunLabentry(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
