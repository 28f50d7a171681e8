/*
 * Takes the next record number from the file's record count, capped at 32767, and flags a
 * disagreeing counter.
 */
#include "labentry/next_record_number.h"

#include <algorithm>

namespace labels {

NextRecord ReconcileNextRecord(int16_t counter, int64_t whole_records) {
  int from_counter = counter == 0 ? 1 : counter;
  int from_file = static_cast<int>(std::min<int64_t>(whole_records + 1, kMaxNextRecord));
  return {from_file, from_file != from_counter};
}

}  // namespace labels
