// The counter file name that labprint, labreport and labsort derive from the label file name
// the operator typed, refusing a name too short to give one.
#pragma once

#include <string>
#include <string_view>

namespace labels {

// "LAB.NNN" is the shortest name whose characters 5 to 7 name a counter file.
constexpr size_t kShortestLabelFileName = 7;

// "B:" and characters 5 to 7 of a bare label file name ("LAB.003" gives "B:003"). A name
// shorter than "LAB.NNN" throws Failure (bad label file name) naming "B:" and the name.
std::string CheckedCounterName(std::string_view bare_name);

}  // namespace labels
