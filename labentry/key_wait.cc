#include "labentry/key_wait.h"

#include <string>

namespace labels {

Key KeyWait::ForEntry(int row, int column) {
  for (;;) {
    if (std::optional<Key> key = Poll()) return *key;
    RefreshClock(row, column, true);
  }
}

Key KeyWait::ForRequest(int row, int column) {
  for (;;) {
    RefreshClock(row, column, false);
    if (std::optional<Key> key = Poll()) return *key;
  }
}

std::optional<Key> KeyWait::Poll() {
  std::optional<Key> key = console_.ReadKey();
  if (!key) return std::nullopt;
  if (std::optional<Toggle> toggle = ToggleOfKey(*key)) {
    toggles_.Flip(console_, *toggle);
    return std::nullopt;
  }
  return key;
}

void KeyWait::RefreshClock(int row, int column, bool entry_shape) {
  const Screen& screen = console_.screen();
  std::string time = clock_.Time();
  if (screen.RowText(1).compare(59, time.size(), time) != 0) {
    uint8_t fg = screen.Foreground();
    uint8_t bg = screen.Background();
    console_.ShowCursor(false);
    console_.SetColours(kYellow, kBlack);
    console_.Locate(1, 60);
    console_.Write(time);
    console_.SetColours(fg, bg);
  }
  if (screen.CursorRow() != row || screen.CursorColumn() != column || screen.WrapPending()) console_.Locate(row, column);
  if (!screen.CursorVisible()) console_.ShowCursor(true);
  if (entry_shape && (screen.CursorStart() != kEntryCursorStart || screen.CursorEnd() != kEntryCursorEnd)) {
    console_.SetCursorShape(kEntryCursorStart, kEntryCursorEnd);
  }
}

}  // namespace labels
