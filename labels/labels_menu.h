// labels: the menu of the suite. It starts labentry (on a label file the operator picks),
// labprint, labreport, labsort or labnew, each of which starts "LABELS" again when it ends,
// shows the last print job as a PDF, or ends the suite.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"
#include "labels/menu_host.h"
#include "labels/print_jobs.h"

namespace labels {

constexpr std::string_view kMenuTitle = "        L A B E L S  M E N U        ";

constexpr ProgramInfo kLabelsProgram = {.name = "labels",
                                        .usage = "labels",
                                        .summary = "the menu of the label suite: starts its five programs",
                                        .menu = true};

// Takes no arguments. Returns 0 when the operator ends the suite; after starting a program
// it returns 0 too (the real launcher does not come back). jobs gives the last print job,
// shown on the bottom row, and its PDF for the choice that views it; host the programs,
// settings and files the menu's own screens use.
int RunLabels(Platform& platform, PrintJobs& jobs, MenuHost& host, const std::vector<std::string>& args);

}  // namespace labels
