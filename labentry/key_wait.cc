/*
 * Loops on Poll until it gives a key, refreshing the clock and the cursor around the empty polls.
 * Poll handles F1 to F4 itself and reports them as no key, so the wait goes on after a toggle.
 */
#include "labentry/key_wait.h"

#include <string>

#include "core/ui/dialogue.h"
#include "labentry/entry_form.h"

namespace labels {

Key KeyWait::ForEntry(int row, int column) {
  for (;;) {
    if (std::optional<Key> key = Poll()) return *key;
    RefreshClock(row, column, true);
  }
}

Key KeyWait::ForRequest(int row, int column) {
  for (;;) {
    // Refreshed before the poll, so the cursor is in place even if a key is already waiting.
    RefreshClock(row, column, false);
    if (std::optional<Key> key = Poll()) return *key;
  }
}

std::optional<Key> KeyWait::Poll() {
  std::optional<Key> key = console_.ReadKey();
  if (!key) return std::nullopt;
  ClearNote(console_);  // row 24 is the error report's: a note there lasts until the next key
  if (std::optional<Toggle> toggle = ToggleOfKey(*key)) {
    toggles_.Flip(console_, *toggle);
    return std::nullopt;
  }
  return key;
}

void KeyWait::RefreshClock(int row, int column, bool entry_shape) {
  const Screen& screen = console_.screen();
  std::string time = clock_.Time();
  if (!ShowsTime(screen, time)) WriteBannerTime(console_, time);
  // A pending wrap counts as displaced even when row and column match.
  if (screen.CursorRow() != row || screen.CursorColumn() != column || screen.WrapPending())
    console_.Locate(row, column);
  if (!screen.CursorVisible()) console_.ShowCursor(true);
  if (entry_shape && (screen.CursorStart() != kEntryCursorStart || screen.CursorEnd() != kEntryCursorEnd)) {
    console_.SetCursorShape(kEntryCursorStart, kEntryCursorEnd);
  }
}

}  // namespace labels
