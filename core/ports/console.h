// The text console port: the 25x80 screen, colours, cursor, beep and key reading.
// Abstract so it can be scripted in tests (FakeConsole in testing/). The real
// implementation is TerminalConsole, over terminfo.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ports/keys.h"
#include "core/ports/screen.h"
#include "core/ports/screen_lock.h"

namespace labels {

class Console {
 public:
  Console() = default;
  virtual ~Console() = default;
  // A copy takes the model, and keeps a lock of its own (no lock: only fakes are copied).
  Console(const Console& other) NO_THREAD_SAFETY_ANALYSIS : screen_(other.screen_) {}
  Console& operator=(const Console& other) NO_THREAD_SAFETY_ANALYSIS {
    screen_ = other.screen_;
    return *this;
  }

  void SetColours(uint8_t fg, uint8_t bg) {
    ScreenLockHeld held(lock_);
    screen_.SetColours(fg, bg);
  }
  void SetBorder(uint8_t colour) {
    ScreenChange change(*this);
    screen_.SetBorder(colour);
  }
  void Clear() {
    ScreenChange change(*this);
    screen_.Clear();
  }
  void Locate(int row, int column) {
    ScreenChange change(*this);
    screen_.Locate(row, column);
  }
  void ShowCursor(bool visible) {
    ScreenChange change(*this);
    screen_.ShowCursor(visible);
  }
  void SetCursorShape(int start_line, int end_line) {
    ScreenChange change(*this);
    screen_.SetCursorShape(start_line, end_line);
  }
  void Write(std::string_view text) {
    ScreenChange change(*this);
    screen_.Write(text);
  }
  void WriteLine(std::string_view text) {
    ScreenChange change(*this);
    screen_.WriteLine(text);
  }
  void NewLine() {
    ScreenChange change(*this);
    screen_.NewLine();
  }
  // Only the program's own thread changes the model, so its own reads need no lock.
  int CursorRow() const NO_THREAD_SAFETY_ANALYSIS { return screen_.CursorRow(); }
  int CursorColumn() const NO_THREAD_SAFETY_ANALYSIS { return screen_.CursorColumn(); }
  const Screen& screen() const NO_THREAD_SAFETY_ANALYSIS { return screen_; }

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
  // A console whose model another thread reads: lock is held whenever the model changes.
  explicit Console(ScreenLock& lock) : lock_(lock) {}
  // Called at the end of every change of the screen model, the lock still held: the
  // terminal console draws from here.
  virtual void Changed() REQUIRES(lock_) {}

 private:
  ScreenLock no_lock_;

 protected:
  ScreenLock& lock_ = no_lock_;
  Screen screen_ GUARDED_BY(lock_);

 private:
  // Holds the lock for one change of the model, and tells of the change at its end.
  class SCOPED_CAPABILITY ScreenChange {
   public:
    explicit ScreenChange(Console& console) ACQUIRE(console.lock_) : console_(console) { console_.lock_.Lock(); }
    ~ScreenChange() RELEASE() {
      console_.Changed();
      console_.lock_.Unlock();
    }
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;

   private:
    Console& console_;
  };
};

}  // namespace labels
