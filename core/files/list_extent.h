// How many records a reading program (labprint, labreport, labsort) takes from a list. The
// counter file says it (highest record = counter - 1), but the label file is the record of
// what was written: a counter that counts fewer records than the file wholly holds (0, a
// negative value, a file of fewer than 2 bytes, or one left behind by a run that was killed)
// would hide records, so the file's whole records are read instead, with a note for the
// screen, as labentry does. A counter that counts more records than the file holds is taken
// as it is: the readers then refuse the list at the first missing record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/label_file_reader.h"
#include "core/ports/drives.h"

namespace labels {

struct ListExtent {
  int64_t highest = 0;  // records 1 to highest are the list
  std::string note;     // what was corrected, for the screen; empty when the counter fits
};

// counter is the value read from the counter file, whole_records the file's whole records.
ListExtent ReconcileListExtent(int16_t counter, int64_t whole_records);

// Reads the counter file and reconciles it with the open label file.
ListExtent ReadListExtent(Drives& drives, std::string_view counter_name, LabelFileReader& file);

}  // namespace labels
