// The real console: the 25x80 screen model drawn on the terminal through its terminfo entry
// (ncurses' terminal layer), keys read from the terminal and decoded by KeyDecoder.
//
// - Colours: the 16 PC colours where the terminal has them, else 8 with bold for the bright
//   half, or bold and reverse alone without colours (or with NO_COLOR set and not empty).
//   Every cell is drawn as its code page 437 glyph; no stored byte reaches the terminal raw.
// - The screen model is changed with the drawing lock held, so the drawing thread draws
//   from the model itself; the lock guards the drawing state too (clang checks both).
// - Only cells that changed since the last drawing are sent, with the fewest moves and colour
//   changes, so a clock tick costs a few bytes. Changes are drawn at the next ReadKey() or
//   Beep(), or by a drawing thread kDrawIntervalMs after they were made when the program goes
//   on without reading keys (a program busy writing is drawn at that pace).
// - ReadKey() sleeps until a key comes or the next second of the clock has begun (a shown
//   clock needs one wake-up a second), ReadKeyNoTimeout() until a key comes; both wake for
//   a signal or a resize too, and no sooner than a half-read key sequence is decided.
// - A terminal larger than 80x25 shows the screen centred in the border colour; a smaller one
//   shows a request for a larger window until it grows; keys typed while it shows are dropped
//   with a beep, since they would act on a screen nobody sees.
// - The cursor: hidden or shown; a shape that fills most of the cell (the entry shape, start 7
//   end 0) is a block, others an underline, by DECSCUSR where the terminal takes it, else
//   by the terminal's "very visible" cursor.
// - HUP, TERM and INT make the next ReadKey() throw Failure (interrupted); so does a terminal
//   that has gone away. SIGPIPE is ignored. Ctrl-\ and Ctrl-Z are plain keys here: the suite
//   has no use for a core dump or a stopped program holding the terminal.
#pragma once

#include <poll.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/ports/console.h"
#include "host/key_decoder.h"
#include "host/terminfo_output.h"

namespace labels {

class TerminalConsole : public Console {
 public:
  static constexpr int kDrawIntervalMs = 15;
  // How long after a second begins ReadKey wakes: time() may lag the exact clock by a tick.
  static constexpr int kAfterSecondMs = 10;

  // Takes over the terminal of standard input and output; throws Failure (terminal) when
  // either is not a terminal or the terminal type is unknown.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Beep() override;
  std::optional<Key> ReadKey() override { return ReadKeyWithin(true); }
  std::optional<Key> ReadKeyNoTimeout() override { return ReadKeyWithin(false); }

  void KeepScreenAtExit() override { keep_screen_ = true; }

  // Puts the terminal back as it was found: modes, attributes, cursor, the screen it showed.
  // Safe to call twice, and when the terminal has gone away.
  void Restore();
  // Restore() at the end of a failed run. When KeepScreenAtExit() was asked for, the last
  // screen is then drawn again on the terminal's own screen, with the cursor on the line
  // below it (the terminal scrolls by one when the screen fills it), so it stays in view
  // above what the shell writes next.
  void RestoreAfterFailure();

 protected:
  void Changed() override REQUIRES(lock_);

 private:
  struct Attributes {
    int fg = -1;  // -1: not known
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Attributes&) const = default;
  };

  std::optional<Key> ReadKeyWithin(bool until_next_second);
  // Sleeps until the terminal has input, timeout_ms (-1: none) have passed or, with_clock,
  // the clock timer has expired; returns how many of the terminal's events came (0 or 1).
  int WaitForInput(pollfd& terminal, int timeout_ms, bool with_clock);
  // Sets the clock timer to kAfterSecondMs past the next second, unless it is set so already.
  // What the terminal can do (colours, cursor shapes, the last cell), from terminfo and the
  // locale; and the modes the program reads keys in (no echo, no line editing, Ctrl-C on).
  void ReadCapabilities(const char* term);
  void EnterProgramModes();
  void ArmClockTimer();
  void DrawThread();
  // Sends what changed in the screen model.
  void DrawLocked() REQUIRES(lock_);
  void ReadSize();
  void DrawCells(int top, int left) REQUIRES(lock_);
  void DrawBorder(int top, int left) REQUIRES(lock_);
  void DrawCursor(int top, int left) REQUIRES(lock_);
  void MoveTo(int row, int column);
  void SetAttributes(uint8_t fg, uint8_t bg);
  void SendCursorStyle(int decscusr_style);
  void Emit(const char* capability);
  void Flush();
  void CheckInterrupted();
  // The key, or nothing when the screen is not shown (too small a terminal).
  std::optional<Key> Seen(std::optional<Key> key);

  void ArmTimer(long nanoseconds) REQUIRES(lock_);  // 0 disarms

  // The drawing lock, shared with the drawing thread.
  class DrawingLock final : public ScreenLock {
   public:
    void Lock() override ACQUIRE() NO_THREAD_SAFETY_ANALYSIS { mutex_.lock(); }
    void Unlock() override RELEASE() NO_THREAD_SAFETY_ANALYSIS { mutex_.unlock(); }

   private:
    std::mutex mutex_;
  };

  DrawingLock drawing_lock_;
  std::thread drawer_;
  int draw_timer_ = -1;  // timerfd: wakes the drawing thread when changes wait too long
  // timerfd on the wall clock: ends a wait with a clock when its next second has begun. Set
  // once a second rather than a timeout for every wait, which would set and cancel a timer
  // between every key and its echo.
  int clock_timer_ = -1;
  int64_t clock_timer_second_ = 0;  // the second it is set for; 0 when not set or expired
  bool timer_armed_ GUARDED_BY(lock_) = false;
  bool stopping_ GUARDED_BY(lock_) = false;
  bool dirty_ GUARDED_BY(lock_) = false;

  bool active_ = false;
  bool keep_screen_ = false;
  termios saved_modes_{};
  bool utf8_ = true;
  int colours_ = 0;             // 16, 8 or 0
  bool use_ss_ = false;         // cursor shape by terminfo Ss
  bool use_decscusr_ = false;   // cursor shape by DECSCUSR, known to the terminal
  bool safe_last_cell_ = true;  // the bottom-right cell can be written without scrolling
  std::string out_;             // bytes waiting for the terminal

  // What the terminal shows.
  int rows_ = 0;
  int columns_ = 0;
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> drawn_{};
  bool drawn_valid_ = false;
  int drawn_border_ = -1;
  bool too_small_ = false;
  int drawn_cursor_visible_ = -1;
  int drawn_cursor_block_ = -1;
  std::optional<CursorMove> cursor_move_;  // made once the terminal's capabilities are read
  int at_row_ = -1;                        // the terminal's cursor, -1 when not known
  int at_column_ = -1;
  Attributes attributes_;

  KeyDecoder decoder_;
};

}  // namespace labels
