/*
 * Finds a record's position by searching from the front, so a repeated record gives its lowest
 * position.
 */
#include "core/jobs/key_list.h"

namespace labels {

std::optional<int64_t> KeyList::PositionOf(int64_t record) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i] == record) return static_cast<int64_t>(i) + 1;
  }
  return std::nullopt;
}

}  // namespace labels
