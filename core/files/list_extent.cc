/*
 * Decides how many records of a list are read, weighing its counter against its file.
 */
#include "core/files/list_extent.h"

#include <algorithm>

#include "core/files/record_counter.h"

namespace labels {

ListExtent ReconcileListExtent(int16_t counter, int64_t whole_records) {
  const int64_t counted = std::max<int64_t>(counter - 1, 0);  // 0: no record was ever counted
  // The sign is tested by itself because -5 counts as 0 records, which would agree with an empty
  // file and lose the note.
  if (counter >= 0 && counted >= whole_records) return {counted, ""};
  return {whole_records, "COUNTER WAS " + std::to_string(counter) + ", FILE HOLDS " + std::to_string(whole_records) +
                             " RECORDS, ALL ARE READ"};
}

ListExtent ReadListExtent(Drives& drives, std::string_view counter_name, LabelFileReader& file) {
  int16_t counter = ReadCounter(drives, counter_name);
  return ReconcileListExtent(counter, file.RecordCount());
}

}  // namespace labels
