// What labentry keeps for its whole run.
#pragma once

#include <optional>
#include <string>

#include "core/files/label_file.h"
#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "labentry/entry_toggles.h"
#include "labentry/field_cells.h"
#include "labentry/key_wait.h"

namespace labels {

struct EntryState {
  EntryState(Console& console, Clock& clock) : console(console), clock(clock), keys(console, clock, toggles) {}

  Console& console;
  Clock& clock;
  EntryToggles toggles;
  KeyWait keys;
  FieldCells cells;

  std::optional<LabelFile> label_file;      // open, and locked for this run
  std::optional<CounterFile> counter_file;  // open once its value has been read
  LabelRecord buffer;                       // the record last read or written

  int next_record = 1;
  int transactions = 0;
  bool fetched = false;
  double current_record = 0;  // as typed at the last Fetch; rounded where it is used

  int highest_record() const { return next_record - 1; }
};

}  // namespace labels
