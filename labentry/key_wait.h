// Every key wait of labentry: polls the console, keeps the clock on row 1 current while no
// key is there, and runs the toggle handler for F1 to F4, which are never passed on.
#pragma once

#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "labentry/entry_toggles.h"

namespace labels {

// The cursor shape of the field entry: a block (start scan line 7, end scan line 0).
constexpr int kEntryCursorStart = 7;
constexpr int kEntryCursorEnd = 0;

class KeyWait {
 public:
  KeyWait(Console& console, Clock& clock, EntryToggles& toggles)
      : console_(console), clock_(clock), toggles_(toggles) {}

  // The wait of the field editor and the record-number entry: after each empty poll the
  // clock is refreshed and the cursor put back at row and column, visible, in the entry shape.
  Key ForEntry(int row, int column);
  // The wait at the request cell: the clock is refreshed before each poll and the cursor
  // put back at row and column, visible; its shape stays as it is.
  Key ForRequest(int row, int column);

 private:
  // Writes the time at row 1, column 60 when it differs from what is shown there, so an
  // idle poll changes nothing on the screen.
  void RefreshClock(int row, int column, bool entry_shape);
  // One poll: the key, unless there was none or it was one of F1 to F4.
  std::optional<Key> Poll();

  Console& console_;
  Clock& clock_;
  EntryToggles& toggles_;
};

}  // namespace labels
