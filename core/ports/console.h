// The text console port: the 25x80 screen, colours, cursor, beep and key reading.
// Abstract so it can be scripted in tests (FakeConsole in testing/). The real
// implementation is TerminalConsole, over terminfo.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ports/keys.h"
#include "core/ports/screen.h"

namespace labels {

class Console {
 public:
  virtual ~Console() = default;

  void SetColours(uint8_t fg, uint8_t bg) { screen_.SetColours(fg, bg); }
  void SetBorder(uint8_t colour) {
    Changing();
    screen_.SetBorder(colour);
    Changed();
  }
  void Clear() {
    Changing();
    screen_.Clear();
    Changed();
  }
  void Locate(int row, int column) {
    Changing();
    screen_.Locate(row, column);
    Changed();
  }
  void ShowCursor(bool visible) {
    Changing();
    screen_.ShowCursor(visible);
    Changed();
  }
  void SetCursorShape(int start_line, int end_line) {
    Changing();
    screen_.SetCursorShape(start_line, end_line);
    Changed();
  }
  void Write(std::string_view text) {
    Changing();
    screen_.Write(text);
    Changed();
  }
  void WriteLine(std::string_view text) {
    Changing();
    screen_.WriteLine(text);
    Changed();
  }
  void NewLine() {
    Changing();
    screen_.NewLine();
    Changed();
  }
  int CursorRow() const { return screen_.CursorRow(); }
  int CursorColumn() const { return screen_.CursorColumn(); }
  const Screen& screen() const { return screen_; }

  virtual void Beep() = 0;
  // Returns the next key, or nothing when none came. The real console sleeps until a key
  // comes or the next second of the clock has begun, so a wait that keeps a clock current
  // wakes once a second; a fake returns at once. Throws Failure (interrupted) once HUP, TERM
  // or INT has arrived.
  virtual std::optional<Key> ReadKey() = 0;
  // As ReadKey, for waits that show nothing that changes: the real console sleeps until a
  // key comes, with no timeout (nothing may still come back, after a resize).
  virtual std::optional<Key> ReadKeyNoTimeout() { return ReadKey(); }
  // Asks that the screen stay on the terminal when a failure ends the program (labentry's
  // error report), instead of the screen the terminal showed before.
  virtual void KeepScreenAtExit() {}

 protected:
  // Called before and after every change of the screen model: the terminal console holds
  // its drawing lock in between, and draws from here.
  virtual void Changing() {}
  virtual void Changed() {}

  Screen screen_;
};

}  // namespace labels
