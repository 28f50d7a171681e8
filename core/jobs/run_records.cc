/*
 * Turns positions of a print run into records, holding one window of them in memory. A request
 * outside the window loads a new one that starts at that position. The reference handed out points
 * into the window, so it must be used before a later request loads another.
 */
#include "core/jobs/run_records.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "core/files/radix_sort.h"
#include "core/ports/failure.h"

namespace labels {

int64_t RecordNumberAt(const PrintRun& run, int64_t position) {
  return run.key_list ? run.key_list->RecordAt(position) : position;
}

void ExpectRunRecords(const PrintRun& run, LabelFileReader& file) {
  int64_t held = file.RecordCount();
  int64_t missing = 0;
  for (int64_t position = run.current + 1; position <= run.last; ++position) {
    int64_t number = RecordNumberAt(run, position);
    if (number > held && (missing == 0 || number < missing)) missing = number;
  }
  if (missing != 0) throw Failure(FailureKind::kInputPastEnd, file.name(), "record " + std::to_string(missing));
}

const LabelRecord& RunRecords::At(int64_t position) {
  if (window_.empty() || position < first_ || position >= first_ + static_cast<int64_t>(window_.size())) {
    LoadWindow(position);
  }
  return window_[static_cast<size_t>(position - first_)];
}

void RunRecords::LoadWindow(int64_t first_position) {
  // The last window is cut short at the run's end; the floor of 1 means the position asked for is
  // loaded in any case.
  int64_t count = std::max<int64_t>(1, std::min(kWindow, run_.last - first_position + 1));
  // Each entry: the record number above, its place in the window below.
  std::vector<uint64_t> order(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    uint64_t number = static_cast<uint32_t>(RecordNumberAt(run_, first_position + i));
    // Record 5 wanted at place 2 becomes 5 << 32 | 2. Sorting on the upper four bytes gives the
    // reading order, and the lower half still tells where the record belongs.
    order[static_cast<size_t>(i)] = number << 32 | static_cast<uint64_t>(i);
  }
  RadixSortByHighBytes(order, 32, 4);
  window_.resize(order.size());
  for (uint64_t entry : order) window_[entry & 0xffffffffu] = Fetch(static_cast<int64_t>(entry >> 32));
  first_ = first_position;
}

LabelRecord RunRecords::Fetch(int64_t record_number) { return run_.label_file->Read(record_number); }

}  // namespace labels
