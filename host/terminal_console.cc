#include "host/terminal_console.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/ports/failure.h"
#include "core/text/cp437.h"
#include "host/stop_signals.h"

namespace labels {
namespace {

volatile sig_atomic_t g_resized = 0;
// A byte is written here by every stop or resize signal, so a wait for keys that began
// just after the look at the flags still ends at once.
int g_wake_pipe[2] = {-1, -1};

void WakeTheWait() {
  if (g_wake_pipe[1] >= 0) {
    int saved_errno = errno;
    char byte = 0;
    ssize_t ignored = write(g_wake_pipe[1], &byte, 1);  // a full pipe wakes the wait already
    (void)ignored;
    errno = saved_errno;
  }
}

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};
struct sigaction g_old_actions[3];
struct sigaction g_old_winch;

void OnStopSignal(int signal_number) {
  NoteStopSignal(signal_number);
  WakeTheWait();
}
void OnResize(int) {
  g_resized = 1;
  WakeTheWait();
}

void InstallSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end the wait in poll()
  action.sa_handler = OnStopSignal;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &g_old_actions[i]);
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, &g_old_winch);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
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
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Terminals that take DECSCUSR (ESC [ n SP q) even where their terminfo entry lacks Ss.
bool KnowsDecscusr(const std::string& term) {
  for (const char* prefix :
       {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty", "wezterm", "vte", "gnome", "konsole", "st-"}) {
    if (term.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p && out.size() < 40; ++p) out += (*p > 32 && *p < 127) ? *p : '?';
  return out;
}

const char* kTooSmall = "Please make the window at least 80 columns by 25 rows.";

// The terminal's capabilities, looked up once; null where it has none.
struct Capabilities {
  const char* cup = nullptr;
  const char* sgr0 = nullptr;
  const char* setaf = nullptr;
  const char* setab = nullptr;
  const char* bold = nullptr;
  const char* rev = nullptr;
  const char* civis = nullptr;
  const char* cnorm = nullptr;
  const char* cvvis = nullptr;
  const char* smcup = nullptr;
  const char* rmcup = nullptr;
  const char* clear = nullptr;
  const char* bel = nullptr;
  const char* rmam = nullptr;
  const char* smam = nullptr;
  const char* ss = nullptr;
};
Capabilities g_caps;

const char* Lookup(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace

TerminalConsole::TerminalConsole() : Console(drawing_lock_) {
  if (!isatty(STDIN_FILENO)) throw Failure(FailureKind::kTerminal, "terminal", "standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) throw Failure(FailureKind::kTerminal, "terminal", "standard output is not a terminal");
  const char* term = std::getenv("TERM");
  if (!term || !*term) throw Failure(FailureKind::kTerminal, "terminal", "TERM is not set");
  int setup_error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &setup_error) != OK) {
    throw Failure(FailureKind::kTerminal, "terminal", "unknown terminal type " + Printable(term));
  }
  g_caps =
      Capabilities{Lookup("cup"),   Lookup("sgr0"),  Lookup("setaf"), Lookup("setab"), Lookup("bold"),  Lookup("rev"),
                   Lookup("civis"), Lookup("cnorm"), Lookup("cvvis"), Lookup("smcup"), Lookup("rmcup"), Lookup("clear"),
                   Lookup("bel"),   Lookup("rmam"),  Lookup("smam"),  Lookup("Ss")};
  if (!g_caps.cup) throw Failure(FailureKind::kTerminal, "terminal", "the terminal cannot place its cursor");
  cursor_move_.emplace(g_caps.cup);
  if (tcgetattr(STDIN_FILENO, &saved_modes_) != 0) {
    throw Failure(FailureKind::kTerminal, "terminal", std::string("cannot read its modes: ") + std::strerror(errno));
  }

  ReadCapabilities(term);

  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw Failure(FailureKind::kTerminal, "terminal", std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  InstallSignals();
  EnterProgramModes();

  Emit(g_caps.smcup);
  ReadSize();
  dirty_ = true;
  draw_timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  clock_timer_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
  if (draw_timer_ < 0 || clock_timer_ < 0) {
    Restore();
    throw Failure(FailureKind::kTerminal, "terminal", std::string("cannot make a timer: ") + std::strerror(errno));
  }
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);  // signals go to the program's own thread
  drawer_ = std::thread([this] { DrawThread(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalConsole::ReadCapabilities(const char* term) {
  std::setlocale(LC_CTYPE, "");
  if (!IsUtf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  utf8_ = IsUtf8Locale();
  int colours = tigetnum("colors");
  colours_ = g_caps.setaf && g_caps.setab ? (colours >= 16 ? 16 : (colours >= 8 ? 8 : 0)) : 0;
  // NO_COLOR (no-color.org), when set and not empty: drawn as on a terminal without colours.
  if (const char* no_colour = std::getenv("NO_COLOR"); no_colour && *no_colour) colours_ = 0;
  use_ss_ = g_caps.ss != nullptr;
  use_decscusr_ = !use_ss_ && KnowsDecscusr(term);
  // Writing the last cell of a terminal that wraps at once would scroll it.
  safe_last_cell_ = tigetflag("am") <= 0 || tigetflag("xenl") > 0 || (g_caps.rmam && g_caps.smam);
}

void TerminalConsole::EnterProgramModes() {
  termios modes = saved_modes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_lflag |= ISIG;  // Ctrl-C interrupts
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  active_ = true;
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Restore() {
  if (!active_) return;
  if (drawer_.joinable()) {
    {
      ScreenLockHeld held(lock_);
      stopping_ = true;
      ArmTimer(1);
    }
    drawer_.join();
  }
  for (int* timer : {&draw_timer_, &clock_timer_}) {
    if (*timer >= 0) close(*timer);
    *timer = -1;
  }
  active_ = false;
  // Style 0 is the terminal's own default shape (terminfo Se often names a fixed one).
  if (drawn_cursor_block_ != -1 && (use_ss_ || use_decscusr_)) SendCursorStyle(0);
  Emit(g_caps.sgr0);
  Emit(g_caps.cnorm);
  Emit(g_caps.rmcup);
  Flush();
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes_);
  RemoveSignals();
}

void TerminalConsole::RestoreAfterFailure() {
  bool was_active = active_;
  Restore();
  if (!was_active || !keep_screen_) return;
  keep_screen_ = false;
  ReadSize();  // clears the screen, and nothing drawn is taken as shown
  if (rows_ < Screen::kRows || columns_ < Screen::kColumns) return;
  ScreenLockHeld held(lock_);  // no drawing thread is left: held for the analysis
  const int top = (rows_ - Screen::kRows) / 2;
  const int left = (columns_ - Screen::kColumns) / 2;
  DrawBorder(top, left);
  DrawCells(top, left);
  Emit(g_caps.sgr0);
  attributes_ = Attributes{};
  if (top + Screen::kRows < rows_) {
    MoveTo(top + Screen::kRows, 0);
  } else {
    MoveTo(rows_ - 1, 0);
    out_ += "\r\n";
  }
  Flush();
}

void TerminalConsole::Changed() {
  if (!active_) return;
  if (!dirty_) {
    dirty_ = true;
    // A timer rather than a wake-up of the thread: in a loop around ReadKey the drawing there
    // comes first and disarms it, so the thread is not woken at all.
    if (!timer_armed_) ArmTimer(kDrawIntervalMs * 1000000L);
  }
}

void TerminalConsole::ArmTimer(long nanoseconds) {
  itimerspec when{};
  when.it_value.tv_sec = nanoseconds / 1000000000L;
  when.it_value.tv_nsec = nanoseconds % 1000000000L;
  timerfd_settime(draw_timer_, 0, &when, nullptr);
  timer_armed_ = nanoseconds != 0;
}

void TerminalConsole::DrawThread() {
  while (true) {
    uint64_t expirations = 0;
    ssize_t got = read(draw_timer_, &expirations, sizeof expirations);
    ScreenLockHeld held(lock_);
    if (stopping_ || (got < 0 && errno != EINTR && errno != EAGAIN)) return;
    timer_armed_ = false;
    if (dirty_) DrawLocked();
  }
}

void TerminalConsole::Beep() {
  if (!active_) return;
  ScreenLockHeld held(lock_);
  if (dirty_ || g_resized) DrawLocked();
  if (g_caps.bel) {
    Emit(g_caps.bel);
  } else {
    out_ += '\a';
  }
  Flush();
}

void TerminalConsole::CheckInterrupted() {
  if (int signal_number = PendingStopSignal()) throw InterruptedBy(signal_number, "terminal");
}

void TerminalConsole::ArmClockTimer() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t next_second = static_cast<int64_t>(now.tv_sec) + 1;
  if (clock_timer_second_ == next_second) return;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(next_second);
  when.it_value.tv_nsec = kAfterSecondMs * 1000000L;
  // A clock set while it waits ends the wait too (the read then fails with ECANCELED).
  timerfd_settime(clock_timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
  clock_timer_second_ = next_second;
}

// A stop or resize signal that comes after the look at the flags has left a byte in the
// wake pipe, so it ends the sleep instead of being slept through.
int TerminalConsole::WaitForInput(pollfd& terminal, int timeout_ms, bool with_clock) {
  if (PendingStopSignal() || g_resized) return 0;
  pollfd fds[3] = {terminal, {g_wake_pipe[0], POLLIN, 0}, {clock_timer_, POLLIN, 0}};
  int ready = poll(fds, with_clock ? 3 : 2, timeout_ms);
  if (ready > 0 && fds[1].revents) {
    char bytes[64];
    while (read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
  }
  if (ready > 0 && with_clock && fds[2].revents) {
    uint64_t expirations = 0;
    if (read(clock_timer_, &expirations, sizeof expirations) != 0) clock_timer_second_ = 0;
  }
  terminal.revents = fds[0].revents;
  return fds[0].revents ? 1 : 0;
}

std::optional<Key> TerminalConsole::ReadKeyWithin(bool until_next_second) {
  CheckInterrupted();
  // Keys already read go out before anything is drawn: what they change is drawn once, when
  // no key is left (an answer typed ahead or pasted is one write, not one for each key).
  if (auto key = decoder_.Next(NowMs())) return Seen(key);
  if (active_) {
    ScreenLockHeld held(lock_);
    if (dirty_ || g_resized) DrawLocked();
  }
  if (until_next_second) ArmClockTimer();
  const int64_t until_decided = decoder_.MsUntilDecided(NowMs());
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  int ready = WaitForInput(terminal, until_decided >= 0 ? static_cast<int>(until_decided) : -1, until_next_second);
  CheckInterrupted();
  if (ready > 0) {
    auto gone = [] { throw Failure(FailureKind::kInterrupted, "terminal", "the terminal has gone away"); };
    if (terminal.revents & POLLIN) {
      char bytes[256];
      ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
      if (count > 0) {
        decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)), NowMs());
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone();
      }
    } else if (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      gone();
    }
  }
  return Seen(decoder_.Next(NowMs()));
}

std::optional<Key> TerminalConsole::Seen(std::optional<Key> key) {
  if (!key || !active_) return key;
  ScreenLockHeld held(lock_);
  if (!too_small_) return key;
  Emit(g_caps.bel ? g_caps.bel : "\a");
  Flush();
  return std::nullopt;
}

void TerminalConsole::ReadSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = tigetnum("lines") > 0 ? tigetnum("lines") : Screen::kRows;
    columns_ = tigetnum("cols") > 0 ? tigetnum("cols") : Screen::kColumns;
  }
  // Everything is drawn afresh on a cleared terminal.
  Emit(g_caps.sgr0);
  attributes_ = Attributes{};
  Emit(g_caps.clear);
  at_row_ = at_column_ = -1;
  drawn_valid_ = false;
  drawn_border_ = -1;
  drawn_cursor_visible_ = -1;
  too_small_ = false;
}

void TerminalConsole::Emit(const char* capability) { AppendTerminfo(out_, capability); }

void TerminalConsole::Flush() {
  size_t done = 0;
  while (done < out_.size()) {
    ssize_t written = write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // the terminal has gone away: what is left is dropped
    done += static_cast<size_t>(written);
  }
  out_.clear();
}

void TerminalConsole::DrawLocked() {
  if (!active_) return;
  if (g_resized) {
    g_resized = 0;
    ReadSize();
  }
  dirty_ = false;
  if (rows_ < Screen::kRows || columns_ < Screen::kColumns) {
    if (!too_small_) {
      too_small_ = true;
      Emit(g_caps.sgr0);
      attributes_ = Attributes{};
      Emit(g_caps.clear);
      out_.append(kTooSmall, std::min<size_t>(std::strlen(kTooSmall), static_cast<size_t>(columns_ - 1)));
      at_row_ = at_column_ = -1;
      Emit(g_caps.civis);
      drawn_cursor_visible_ = -1;
      drawn_valid_ = false;
      drawn_border_ = -1;
      Flush();
    }
    if (timer_armed_) ArmTimer(0);
    return;
  }
  if (too_small_) ReadSize();
  const int top = (rows_ - Screen::kRows) / 2;
  const int left = (columns_ - Screen::kColumns) / 2;
  if (drawn_border_ != screen_.Border() || !drawn_valid_) DrawBorder(top, left);
  DrawCells(top, left);
  DrawCursor(top, left);
  Flush();
  if (timer_armed_) ArmTimer(0);  // after the bytes are out: a key's echo does not wait for it
}

void TerminalConsole::DrawCells(int top, int left) {
  for (int row = 0; row < Screen::kRows; ++row) {
    const Cell* cells = &screen_.At(row + 1, 1);
    auto& drawn = drawn_[row];
    if (drawn_valid_ && std::memcmp(cells, drawn.data(), sizeof drawn) == 0) continue;
    for (int column = 0; column < Screen::kColumns; ++column) {
      const Cell& cell = cells[column];
      if (drawn_valid_ && cell == drawn[column]) continue;
      int at_row = top + row;
      int at_column = left + column;
      bool last_cell = at_row == rows_ - 1 && at_column == columns_ - 1;
      if (last_cell && !safe_last_cell_) continue;
      drawn[column] = cell;
      MoveTo(at_row, at_column);
      SetAttributes(cell.fg, cell.bg);
      char32_t glyph = GlyphOf(cell.ch);
      if (!utf8_ && glyph > 126) glyph = '?';
      bool unwrap = last_cell && tigetflag("am") > 0 && tigetflag("xenl") <= 0;
      if (unwrap) Emit(g_caps.rmam);
      AppendUtf8(out_, glyph);
      if (unwrap) Emit(g_caps.smam);
      // At the right edge the terminal's cursor waits to wrap: its place is not certain.
      if (at_column == columns_ - 1) {
        at_row_ = at_column_ = -1;
      } else {
        ++at_column_;
      }
    }
  }
  drawn_valid_ = true;
}

void TerminalConsole::DrawBorder(int top, int left) {
  const uint8_t border = screen_.Border();
  drawn_border_ = border;
  for (int row = 0; row < rows_; ++row) {
    bool text_row = row >= top && row < top + Screen::kRows;
    auto fill = [&](int from, int to) {
      if (from >= to) return;
      if (row == rows_ - 1 && to == columns_ && !safe_last_cell_) --to;
      MoveTo(row, from);
      SetAttributes(kGrey, border);
      out_.append(static_cast<size_t>(to - from), ' ');
      at_row_ = at_column_ = -1;
    };
    if (text_row) {
      fill(0, left);
      fill(left + Screen::kColumns, columns_);
    } else {
      fill(0, columns_);
    }
  }
}

void TerminalConsole::MoveTo(int row, int column) {
  if (row == at_row_ && column == at_column_) return;
  cursor_move_->AppendTo(out_, row, column);
  at_row_ = row;
  at_column_ = column;
}

void TerminalConsole::SetAttributes(uint8_t fg, uint8_t bg) {
  Attributes wanted;
  if (colours_ == 16) {
    wanted.fg = kTerminalColour[fg & 7] + (fg & 8);
    wanted.bg = kTerminalColour[bg & 7] + (bg & 8);
  } else if (colours_ == 8) {
    wanted.fg = kTerminalColour[fg & 7];
    wanted.bg = kTerminalColour[bg & 7];
    wanted.bold = (fg & 8) != 0;
  } else {
    wanted.bold = (fg & 8) != 0;
    wanted.reverse = bg != kBlack && bg != fg;
  }
  if (wanted == attributes_) return;
  // Bold and reverse are only ever turned off by sgr0, which also drops the colours.
  if ((attributes_.bold && !wanted.bold) || (attributes_.reverse && !wanted.reverse) || attributes_.fg < 0) {
    Emit(g_caps.sgr0);
    attributes_ = Attributes{};
  }
  if (wanted.bold && !attributes_.bold) Emit(g_caps.bold);
  if (wanted.reverse && !attributes_.reverse) Emit(g_caps.rev);
  if (wanted.fg >= 0 && wanted.fg != attributes_.fg) Emit(tparm(g_caps.setaf, wanted.fg, 0, 0, 0, 0, 0, 0, 0, 0));
  if (wanted.bg >= 0 && wanted.bg != attributes_.bg) Emit(tparm(g_caps.setab, wanted.bg, 0, 0, 0, 0, 0, 0, 0, 0));
  attributes_ = wanted;
}

void TerminalConsole::DrawCursor(int top, int left) {
  int visible = screen_.CursorVisible() ? 1 : 0;
  int start = screen_.CursorStart();
  int end = screen_.CursorEnd();
  int block = (start > end || end - start >= 3) ? 1 : 0;
  if (visible) MoveTo(top + screen_.CursorRow() - 1, left + screen_.CursorColumn() - 1);
  if (use_ss_ || use_decscusr_) {
    if (visible != drawn_cursor_visible_) Emit(visible ? g_caps.cnorm : g_caps.civis);
    if (visible && block != drawn_cursor_block_) {
      drawn_cursor_block_ = block;
      SendCursorStyle(block ? 1 : 3);  // blinking block, blinking underline, as on the PC
    }
  } else if (visible != drawn_cursor_visible_ || (visible && block != drawn_cursor_block_)) {
    if (!visible) {
      Emit(g_caps.civis);
    } else {
      Emit(g_caps.cnorm);
      if (block) Emit(g_caps.cvvis);
      drawn_cursor_block_ = block;
    }
  }
  drawn_cursor_visible_ = visible;
}

void TerminalConsole::SendCursorStyle(int style) {
  if (use_ss_) {
    Emit(tparm(g_caps.ss, style, 0, 0, 0, 0, 0, 0, 0, 0));
  } else {
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, "\x1b[%d q", style);
    out_ += sequence;
  }
}

}  // namespace labels
