// labprint: prints address labels two across, in record order or in the zip order of
// SRTLAB.KEY, with an optional alignment test, then starts the menu.
#pragma once

#include <string>
#include <vector>

#include "common/platform.h"

namespace labels {

int RunLabprint(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
