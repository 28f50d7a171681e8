// labreport: prints the mailing-list report of one label file, a full listing or none,
// followed by the city summary and the zip-code summary, then starts "LABELS".
#pragma once

#include <string>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"

namespace labels {

constexpr ProgramInfo kLabreportProgram = {
    .name = "labreport",
    .usage = "labreport",
    .summary = "prints the mailing-list report with its city and zip-code summaries"};

int RunLabreport(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
