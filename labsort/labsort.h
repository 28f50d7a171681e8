// labsort: sorts the records of a label file by zip and writes their order to SRTLAB.KEY on
// the drive the operator names, then starts the menu.
#pragma once

#include <string>
#include <vector>

#include "common/platform.h"

namespace labels {

int RunLabsort(Platform& platform, const std::vector<std::string>& args);

}  // namespace labels
