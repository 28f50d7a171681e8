/*
 * Guards the step from a label file name to its counter file name with a length check.
 */
#include "core/files/checked_counter_name.h"

#include "core/files/record_counter.h"
#include "core/ports/failure.h"

namespace labels {

std::string CheckedCounterName(std::string_view bare_name) {
  // Only the length is tested: "LAB.00", with 6 characters, is refused.
  if (bare_name.size() < kShortestLabelFileName) {
    throw Failure(FailureKind::kBadLabelFileName, "B:" + std::string(bare_name),
                  "a label file name has the form LAB.NNN, whose NNN names its counter file");
  }
  return CounterNameFromBareName(bare_name);
}

}  // namespace labels
