// The real console: the 25x80 screen model drawn on the terminal with ncurses, keys read from
// the terminal and decoded by KeyDecoder.
//
// - Colours: the 16 PC colours where the terminal has them, else 8 with bold for the bright
//   half. Every cell is drawn as its code page 437 glyph; no stored byte reaches the terminal
//   raw.
// - Only cells that changed since the last drawing are drawn. Changes are drawn at the next
//   ReadKey() or Beep(), or by a drawing thread within kDrawIntervalMs when the program goes
//   on without reading keys; never more often than that by the thread.
// - ReadKey() waits up to kPollMs for a key (poll on the terminal), so polling costs no CPU.
// - A terminal larger than 80x25 shows the screen centred in the border colour; a smaller one
//   shows a request for a larger window until it grows.
// - HUP, TERM and INT make the next ReadKey() throw Failure (interrupted); so does a terminal
//   that has gone away. SIGPIPE is ignored.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "common/console.h"
#include "common/key_decoder.h"

namespace labels {

class TerminalConsole : public Console {
 public:
  static constexpr int kPollMs = 30;
  static constexpr int kDrawIntervalMs = 15;

  // Takes over the terminal of standard input and output; throws Failure (terminal) when
  // either is not a terminal or the terminal type is unknown.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Beep() override;
  std::optional<Key> ReadKey() override;

  // Puts the terminal back as it was found. Safe to call twice, and when the terminal has
  // gone away.
  void Restore();

 protected:
  void Changed() override;

 private:
  using Clock = std::chrono::steady_clock;

  void DrawThread();
  // Copies snapshot_ to the terminal; mutex_ held.
  void DrawLocked();
  void Resize();
  void DrawBorder(int top, int left);
  void DrawCursor(int top, int left);
  void SetCursorBlock(bool block);
  void SendCursorStyle(int decscusr_style);
  short PairOf(uint8_t fg, uint8_t bg);
  void CheckInterrupted();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread drawer_;
  bool stopping_ = false;
  bool dirty_ = false;
  Clock::time_point dirty_since_;
  Screen snapshot_;  // the model as of the last change, for the drawing thread

  bool active_ = false;
  void* terminal_ = nullptr;  // the ncurses SCREEN
  bool utf8_ = true;
  int colours_ = 0;  // 16, 8 or 0
  bool use_ss_ = false;          // cursor shape by terminfo Ss / Se
  bool use_decscusr_ = false;    // cursor shape by DECSCUSR, known to the terminal
  std::array<short, 256> pairs_{};  // colour pair of fg * 16 + bg, 0 while unmade
  short next_pair_ = 1;

  // What the terminal shows.
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> drawn_{};
  bool drawn_valid_ = false;
  int drawn_border_ = -1;
  bool too_small_ = false;
  int drawn_cursor_visible_ = -1;
  int drawn_cursor_block_ = -1;

  KeyDecoder decoder_;
};

}  // namespace labels
