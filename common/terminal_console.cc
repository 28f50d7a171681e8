/*
 * Keeps a copy of the screen model, compares it with what was last drawn and sends the differences
 * to the terminal through ncurses. Changed() copies the model and marks it dirty; ReadKey() and
 * Beep() draw it at once, and otherwise the drawing thread does so after a short delay. Once that
 * thread runs, ncurses output, the snapshot and the drawn state are used under mutex_, until
 * Restore() has joined the thread. Signal handlers only set flags, which ReadKey() and the drawing
 * code act on later.
 */
#include "common/terminal_console.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/cp437.h"
#include "common/failure.h"

namespace labels {
namespace {

// A handler may do little more than set a flag of this type. g_signal is never cleared, so after a
// stop signal each later ReadKey() throws too.
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_resized = 0;

// g_old_actions and the loops below count on three entries; a signal added here needs them changed
// as well.
constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};
struct sigaction g_old_actions[3];
struct sigaction g_old_winch;
struct sigaction g_old_pipe;

void OnStopSignal(int signal_number) { g_signal = signal_number; }
void OnResize(int) { g_resized = 1; }

void InstallSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end the wait in poll()
  action.sa_handler = OnStopSignal;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &g_old_actions[i]);
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, &g_old_winch);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, &g_old_pipe);
}

// SIGPIPE stays ignored: a print job may still be ended after the terminal is restored.
void RemoveSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &g_old_actions[i], nullptr);
  sigaction(SIGWINCH, &g_old_winch, nullptr);
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// PC colour order (black blue green cyan red magenta brown grey) onto the terminal's
// (black red green yellow blue magenta cyan white).
constexpr short kTerminalColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                      COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Terminals that take DECSCUSR (ESC [ n SP q) even where their terminfo entry lacks Ss.
bool KnowsDecscusr(const std::string& term) {
  for (const char* prefix : {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty", "wezterm", "vte", "gnome", "konsole", "st-"}) {
    // A match at position 0 is a prefix match, so xterm-256color is accepted through xterm.
    if (term.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Makes the value of TERM fit for an error message: at most 40 characters, with spaces, control
// bytes and non-ASCII bytes turned into question marks.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p && out.size() < 40; ++p) out += (*p > 32 && *p < 127) ? *p : '?';
  return out;
}

const char* kTooSmall = "Please make the window at least 80 columns by 25 rows.";

}  // namespace

TerminalConsole::TerminalConsole() {
  // These checks come before signals or terminal modes are touched, so a failure here leaves
  // nothing to undo.
  if (!isatty(STDIN_FILENO)) throw Failure(FailureKind::kTerminal, "terminal", "standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) throw Failure(FailureKind::kTerminal, "terminal", "standard output is not a terminal");
  const char* term = std::getenv("TERM");
  if (!term || !*term) throw Failure(FailureKind::kTerminal, "terminal", "TERM is not set");

  // Set before ncurses starts, which takes its character handling from the locale. If C.UTF-8
  // cannot be had either, utf8_ becomes false and glyphs above 126 are drawn as question marks.
  std::setlocale(LC_CTYPE, "");
  if (!IsUtf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  utf8_ = IsUtf8Locale();

  // Ours before ncurses starts, so that it leaves these signals to us.
  InstallSignals();
  use_tioctl(TRUE);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    // The destructor does not run when the constructor throws, so the handlers are taken out here.
    RemoveSignals();
    throw Failure(FailureKind::kTerminal, "terminal", "unknown terminal type " + Printable(term));
  }
  terminal_ = screen;
  active_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Escape sequences stay undecoded, because ReadKey() reads the bytes itself and feeds them to
  // the decoder.
  keypad(stdscr, FALSE);
  // Keeps ncurses from cutting an update short when input is waiting.
  typeahead(-1);
  // Ctrl-S and Ctrl-Q are keys, not flow control.
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  // Records the modes, now with flow control off, as the ones ncurses goes back to for the
  // program.
  def_prog_mode();

  if (has_colors() && start_color() == OK) colours_ = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
  const char* ss = tigetstr("Ss");
  use_ss_ = ss && ss != reinterpret_cast<char*>(-1);
  use_decscusr_ = !use_ss_ && KnowsDecscusr(term);

  snapshot_ = screen_;
  // dirty_since_ is still at the clock's zero, so the first drawing by the thread does not wait
  // out the interval.
  dirty_ = true;
  sigset_t all, old;
  sigfillset(&all);
  // A new thread inherits the signal mask, so blocking around its creation leaves no moment in
  // which it could take a signal. One taken there would not end the poll() in ReadKey().
  pthread_sigmask(SIG_BLOCK, &all, &old);  // signals go to the program's own thread
  drawer_ = std::thread([this] { DrawThread(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TerminalConsole::~TerminalConsole() { Restore(); }

// The order matters: the drawing thread is joined before ncurses is used without the lock, the
// cursor shape is sent while the screen still exists, and the old signal actions come back last.
void TerminalConsole::Restore() {
  if (!active_) return;
  {
    // Set under the lock, so the thread cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (drawer_.joinable()) drawer_.join();
  active_ = false;
  wattrset(stdscr, A_NORMAL);
  // Style 0 is the terminal's own default shape (terminfo Se often names a fixed one).
  if (drawn_cursor_block_ != -1 && (use_ss_ || use_decscusr_)) SendCursorStyle(0);
  curs_set(1);
  endwin();
  delscreen(static_cast<SCREEN*>(terminal_));
  terminal_ = nullptr;
  RemoveSignals();
}

void TerminalConsole::Changed() {
  if (!active_) return;
  std::lock_guard lock(mutex_);
  snapshot_ = screen_;
  // The time of the first undrawn change is kept, so a steady stream of changes cannot put off the
  // drawing: changes at 0, 5 and 10 ms are due at 15 ms.
  if (!dirty_) {
    dirty_ = true;
    dirty_since_ = Clock::now();
    wake_.notify_one();
  }
}

void TerminalConsole::DrawThread() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait(lock, [this] { return dirty_ || stopping_; });
    // Give the program the interval to reach ReadKey, which draws at once.
    while (!stopping_ && dirty_) {
      // Worked out anew each turn: while this thread waits, ReadKey() may draw and a newer change
      // may set a later dirty_since_.
      auto due = dirty_since_ + std::chrono::milliseconds(kDrawIntervalMs);
      if (Clock::now() >= due) {
        DrawLocked();
        break;
      }
      wake_.wait_until(lock, due, [this] { return stopping_; });
    }
  }
}

void TerminalConsole::Beep() {
  if (!active_) return;
  std::lock_guard lock(mutex_);
  if (dirty_ || g_resized) DrawLocked();
  beep();
}

void TerminalConsole::CheckInterrupted() {
  if (int signal_number = g_signal) {
    throw Failure(FailureKind::kInterrupted, "terminal", std::string("signal ") + sigabbrev_np(signal_number));
  }
}

std::optional<Key> TerminalConsole::ReadKey() {
  CheckInterrupted();
  if (active_) {
    std::lock_guard lock(mutex_);
    if (dirty_ || g_resized) DrawLocked();
  }
  // One read can bring several keys; those left over are handed out before any waiting.
  if (auto key = decoder_.Next(NowMs())) return key;
  int timeout = kPollMs;
  int64_t until_decided = decoder_.MsUntilDecided(NowMs());
  // While the decoder is undecided about its input, the wait ends as soon as it can decide: 12 ms
  // left shortens 30 to 12.
  if (until_decided >= 0 && until_decided < timeout) timeout = static_cast<int>(until_decided);
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&terminal, 1, timeout);
  // A stop signal ends poll() early and is reported now; one that lands just before poll() is
  // noticed within kPollMs.
  CheckInterrupted();
  if (ready > 0) {
    auto gone = [] { throw Failure(FailureKind::kInterrupted, "terminal", "the terminal has gone away"); };
    // Input is tested before hangup, so bytes sent before the terminal went away are still read.
    if (terminal.revents & POLLIN) {
      char bytes[256];
      ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
      if (count > 0) {
        decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)), NowMs());
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // End of file or a real read error; EINTR and EAGAIN only mean that no bytes came this
        // time.
        gone();
      }
    } else if (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      gone();
    }
  }
  return decoder_.Next(NowMs());
}

// SIGWINCH is handled here and not by ncurses, which must therefore be told the new size. The
// resets make the next drawing repaint everything, or show the small-window message again; -1
// matches no real border or cursor state.
void TerminalConsole::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  wclear(stdscr);
  drawn_valid_ = false;
  drawn_border_ = -1;
  drawn_cursor_visible_ = -1;
  too_small_ = false;
}

// Makes colour pairs on first use and remembers them; mutex_ held. ncurses reserves pair 0 for the
// default colours, so numbering starts at 1 and 0 can mean unmade. When the terminal's pairs run
// out, 0 is returned and the cell gets the default colours.
short TerminalConsole::PairOf(uint8_t fg, uint8_t bg) {
  if (colours_ == 0) return 0;
  if (colours_ == 8) {
    fg &= 7;
    bg &= 7;
  }
  short& pair = pairs_[fg * 16 + bg];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    // PC colour 12 becomes COLOR_RED + 8, which is 9.
    auto colour = [](uint8_t pc) { return static_cast<short>(kTerminalColour[pc & 7] + (pc & 8)); };
    init_pair(next_pair_, colour(fg), colour(bg));
    pair = next_pair_++;
  }
  return pair;
}

void TerminalConsole::DrawLocked() {
  if (!active_) return;
  if (g_resized) {
    // Cleared before the size is read, so a resize that arrives meanwhile sets it again.
    g_resized = 0;
    Resize();
  }
  dirty_ = false;
  const int rows = LINES;
  const int columns = COLS;
  if (rows < Screen::kRows || columns < Screen::kColumns) {
    // The message is written once; later calls return without output until the window is resized.
    if (!too_small_) {
      too_small_ = true;
      drawn_valid_ = false;
      drawn_border_ = -1;
      wattrset(stdscr, A_NORMAL);
      werase(stdscr);
      mvwaddnstr(stdscr, 0, 0, kTooSmall, columns);
      curs_set(0);
      drawn_cursor_visible_ = -1;
      wrefresh(stdscr);
    }
    return;
  }
  if (too_small_) {
    too_small_ = false;
    werase(stdscr);
  }
  // A window of 100 columns by 40 rows gives top 7 and left 10.
  const int top = (rows - Screen::kRows) / 2;
  const int left = (columns - Screen::kColumns) / 2;
  if (drawn_border_ != snapshot_.Border() || !drawn_valid_) DrawBorder(top, left);

  for (int row = 0; row < Screen::kRows; ++row) {
    for (int column = 0; column < Screen::kColumns; ++column) {
      const Cell& cell = snapshot_.At(row + 1, column + 1);
      Cell& drawn = drawn_[row][column];
      if (drawn_valid_ && cell == drawn) continue;
      drawn = cell;
      char32_t glyph = GlyphOf(cell.ch);
      if (!utf8_ && glyph > 126) glyph = '?';
      wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
      attr_t attributes = A_NORMAL;
      if (colours_ == 8 && (cell.fg & 8)) attributes |= A_BOLD;
      if (colours_ == 0) {
        if (cell.fg & 8) attributes |= A_BOLD;
        if (cell.bg != kBlack && cell.bg != cell.fg) attributes |= A_REVERSE;
      }
      cchar_t out;
      setcchar(&out, text, attributes, PairOf(cell.fg, cell.bg), nullptr);
      mvwadd_wchnstr(stdscr, top + row, left + column, &out, 1);
    }
  }
  drawn_valid_ = true;
  DrawCursor(top, left);
  wrefresh(stdscr);
}

void TerminalConsole::DrawBorder(int top, int left) {
  drawn_border_ = snapshot_.Border();
  cchar_t blank;
  wchar_t text[2] = {L' ', L'\0'};
  setcchar(&blank, text, A_NORMAL, PairOf(kGrey, snapshot_.Border()), nullptr);
  for (int row = 0; row < LINES; ++row) {
    for (int column = 0; column < COLS; ++column) {
      bool inside = row >= top && row < top + Screen::kRows && column >= left && column < left + Screen::kColumns;
      if (!inside) mvwadd_wchnstr(stdscr, row, column, &blank, 1);
    }
  }
}

void TerminalConsole::DrawCursor(int top, int left) {
  int visible = snapshot_.CursorVisible() ? 1 : 0;
  int start = snapshot_.CursorStart();
  int end = snapshot_.CursorEnd();
  // The cursor is a range of scan lines: 6 to 7 is an underline, 0 to 7 a block, and a start after
  // the end counts as a block too.
  int block = (start > end || end - start >= 3) ? 1 : 0;
  if (use_ss_ || use_decscusr_) {
    // The shape is sent only for a visible cursor; a change made while it is hidden waits until it
    // shows.
    if (visible && block != drawn_cursor_block_) SetCursorBlock(block);
    if (visible != drawn_cursor_visible_) curs_set(visible);
  } else if (visible != drawn_cursor_visible_ || (visible && block != drawn_cursor_block_)) {
    curs_set(visible ? (block ? 2 : 1) : 0);
    if (visible) drawn_cursor_block_ = block;
  }
  drawn_cursor_visible_ = visible;
  // Model positions count from 1, ncurses from 0. This follows the cells because writing them
  // moves the ncurses cursor, and the refresh leaves the terminal's cursor at the last position
  // set.
  wmove(stdscr, top + snapshot_.CursorRow() - 1, left + snapshot_.CursorColumn() - 1);
}

void TerminalConsole::SetCursorBlock(bool block) {
  drawn_cursor_block_ = block ? 1 : 0;
  SendCursorStyle(block ? 1 : 3);  // blinking block, blinking underline, as on the PC
}

void TerminalConsole::SendCursorStyle(int style) {
  if (use_ss_) {
    putp(tparm(tigetstr("Ss"), style, 0, 0, 0, 0, 0, 0, 0, 0));
  } else {
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, "\x1b[%d q", style);
    putp(sequence);
  }
  // putp writes through stdio, ncurses through its own buffer: keep them in order.
  std::fflush(stdout);
}

}  // namespace labels
