// The print loop of labprint: walks a run from the position after `current` to `last`,
// pairing the labels of records that are not deleted into rows of two.
#pragma once

#include <string>
#include <vector>

#include "core/files/label_file_reader.h"
#include "core/files/label_record.h"
#include "core/jobs/key_list.h"
#include "core/ports/platform.h"

namespace labels {

struct PrintRun {
  std::string definition;
  // Zip order takes the records in the key list's order; without one, in record order.
  const KeyList* key_list = nullptr;
  // Positions: record numbers in record order, key list positions in zip order. current is
  // the position before the first label; current <= last.
  int64_t current = 0;
  int64_t last = 0;
  std::string label_file_name;
  // The label file the run reads its records from, as it goes.
  LabelFileReader* label_file = nullptr;
};

// Prints the run and ends with the line "nnnn LABELS PRINTED " on the screen, nnnn being the
// last position.
void RunPrintLoop(Platform& platform, const PrintRun& run);

}  // namespace labels
