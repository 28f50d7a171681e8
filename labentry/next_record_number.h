// Where labentry's next Add goes. The counter file says it, but the label file is the
// record of what was written: a counter left behind by a killed run (records beyond it) or
// one copied from another list (records missing) must not make an Add overwrite a record
// or leave a gap. So the next record number always follows the file's last whole record;
// stray bytes of a torn last write are not a record, and the next Add writes over them.
#pragma once

#include <cstdint>

namespace labels {

// The largest next record number the 16-bit counter holds.
constexpr int kMaxNextRecord = 32767;

struct NextRecord {
  int number;      // where the next Add goes
  bool corrected;  // the counter said otherwise (a counter of 0 means 1)
};

NextRecord ReconcileNextRecord(int16_t counter, int64_t whole_records);

}  // namespace labels
