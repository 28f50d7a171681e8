// The print loop of labprint: walks a run from the position after `current` to `last`,
// pairing the labels of records that are not deleted into rows of two.
#pragma once

#include <string>

#include "common/label_file.h"
#include "common/platform.h"
#include "labprint/key_list.h"

namespace labels {

struct PrintRun {
  std::string definition;
  LabelFile* label_file = nullptr;
  // Zip order takes the records in the key list's order; without one, in record order.
  const KeyList* key_list = nullptr;
  // Positions: record numbers in record order, key list positions in zip order. current is
  // the position before the first label; current <= last.
  int64_t current = 0;
  int64_t last = 0;
};

// Prints the run and ends with the line "nnnn LABELS PRINTED " on the screen, nnnn being the
// last position.
void RunPrintLoop(Platform& platform, const PrintRun& run);

}  // namespace labels
