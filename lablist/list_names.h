// A list as lablist's commands name it: "B:LAB.004", or "LAB.004" with drive B assumed, and
// its counter file, always on drive B ("B:004").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ports/drives.h"

namespace labels {

struct ListNames {
  std::string list;     // "B:LAB.004"
  std::string counter;  // "B:004"
};

// Throws Failure: "bad file name", or "label file name too short" for a name shorter than
// LAB.NNN.
ListNames NamesOfList(std::string_view text);

// The whole content of a drive file, or nothing when there is no such file; opening for
// reading creates nothing.
std::optional<std::string> ReadIfExists(Drives& drives, const std::string& name);

}  // namespace labels
