// pty_run: runs a command in a pseudo-terminal and drives it by a script, measuring as it goes.
//
// Usage: pty_run [--size COLSxROWS] [--term NAME] [--script FILE] [--step STEP]...
//                [--log FILE] [--screen] [--exit-timeout MS] -- COMMAND [ARGS...]
//
//   --size      the terminal's size (default 80x25)
//   --term      TERM for the command (default xterm-256color)
//   --script    steps, one per line ('#' starts a comment; "-" reads standard input)
//   --step      one step (may be given many times; run after the script's)
//   --log       every byte the command wrote, as written
//   --screen    print the screen as the command left it
//   --exit-timeout  after the last step, how long to wait for the command to end by itself
//               before the terminal is hung up (default 0: hang up at once; the command gets
//               SIGHUP and, if it lingers 2 s more, SIGKILL)
//
// Steps (TEXT takes escapes: \r \n \t \b \e \s (blank) \\ \xHH; MS is milliseconds):
//   wait MS TEXT          until the screen shows TEXT in one row; fails after MS
//   waitraw MS TEXT       until the output so far contains TEXT byte for byte
//   send TEXT             writes TEXT as typed keys
//   sleep MS              waits MS, reading the output
//   quiet MS [LIMIT]      until MS pass without output (fails after LIMIT, default 10000)
//   latency N TEXT [UNDO] N times: wait for a quiet 20 ms, write TEXT, time until the next
//                         output; then write UNDO (if given) and let its echo pass.
//                         Prints min, median and max.
//   exit MS               until the command ends; fails after MS
//   screen                prints the screen now
//
// For each step it prints the time taken, the bytes the command wrote meanwhile, the number
// of bursts (output separated by 20 ms or more of quiet), the command's CPU time and its
// wake-ups (the times any of its threads was put on a CPU; both from /proc schedstat). At the end: total time and
// bytes, the command's user and system time and peak memory (wait4), and its exit status.
//
// Exit status: 0 when every step succeeded, 1 when one failed or timed out (the rest are
// skipped), 2 for a usage error.
//
// Examples:
//   pty_run --step 'wait 2000 ENTER THE LABEL' --step 'sleep 10000' -- build/bin/labnew
//   pty_run --step 'wait 2000 RECORD' --step 'latency 50 a \x7f' -- build/bin/labentry B:LAB.000 LABELS
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Turns the escapes of a step's text into bytes.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    switch (c) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'b':
        out += '\b';
        break;
      case 'e':
        out += '\x1b';
        break;
      case 's':
        out += ' ';
        break;
      case 'x':
        if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
          out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          out += 'x';
        }
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A small terminal emulator: enough of xterm for what ncurses sends, so that "wait" can look
// at the screen rather than at the byte stream.
class VirtualScreen {
 public:
  VirtualScreen(int rows, int columns) : rows_(rows), columns_(columns) { Reset(); }

  void Feed(const std::string& bytes) {
    for (char c : bytes) Byte(static_cast<unsigned char>(c));
  }

  bool Shows(const std::string& text) const {
    for (const auto& row : cells_) {
      if (RowUtf8(row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string Text() const {
    std::string out;
    for (const auto& row : cells_) {
      std::string line = RowUtf8(row);
      line.erase(line.find_last_not_of(' ') + 1);
      out += line + "\n";
    }
    return out;
  }

 private:
  enum class State { kText, kEscape, kCsi, kString, kStringEscape, kCharset };

  void Reset() {
    cells_.assign(rows_, std::vector<char32_t>(columns_, U' '));
    row_ = column_ = 0;
    top_ = 0;
    bottom_ = rows_ - 1;
    wrap_pending_ = false;
  }

  static std::string RowUtf8(const std::vector<char32_t>& row) {
    std::string out;
    for (char32_t c : row) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }

  void Byte(unsigned char b) {
    switch (state_) {
      case State::kText:
        Text(b);
        return;
      case State::kEscape:
        Escape(b);
        return;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kText;
          Csi(static_cast<char>(b));
        } else if (b < 0x20) {
          Control(b);
        } else {
          params_ += static_cast<char>(b);
        }
        return;
      case State::kString:
        if (b == 0x07) state_ = State::kText;
        if (b == 0x1B) state_ = State::kStringEscape;
        return;
      case State::kStringEscape:
        state_ = b == '\\' ? State::kText : State::kString;
        return;
      case State::kCharset:
        state_ = State::kText;
        return;
    }
  }

  void Text(unsigned char b) {
    if (utf8_left_ > 0) {
      if ((b & 0xC0) == 0x80) {
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--utf8_left_ == 0) Put(code_point_);
        return;
      }
      utf8_left_ = 0;
    }
    if (b == 0x1B) {
      state_ = State::kEscape;
    } else if (b < 0x20 || b == 0x7F) {
      Control(b);
    } else if (b < 0x80) {
      Put(b);
    } else if ((b & 0xE0) == 0xC0) {
      code_point_ = b & 0x1F, utf8_left_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
      code_point_ = b & 0x0F, utf8_left_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
      code_point_ = b & 0x07, utf8_left_ = 3;
    }
  }

  void Control(unsigned char b) {
    switch (b) {
      case '\r':
        column_ = 0, wrap_pending_ = false;
        break;
      case '\n':
      case 0x0B:
      case 0x0C:
        LineFeed();
        break;
      case '\b':
        if (column_ > 0) --column_;
        wrap_pending_ = false;
        break;
      case '\t':
        column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
        break;
      default:
        break;
    }
  }

  void Escape(unsigned char b) {
    state_ = State::kText;
    switch (b) {
      case '[':
        state_ = State::kCsi, params_.clear();
        break;
      case ']':
      case 'P':
      case '_':
      case '^':
        state_ = State::kString;
        break;
      case '(':
      case ')':
      case '*':
      case '+':
        state_ = State::kCharset;
        break;
      case '7':
        saved_row_ = row_, saved_column_ = column_;
        break;
      case '8':
        row_ = saved_row_, column_ = saved_column_, wrap_pending_ = false;
        break;
      case 'D':
        LineFeed();
        break;
      case 'E':
        column_ = 0, LineFeed();
        break;
      case 'M':
        ReverseIndex();
        break;
      case 'c':
        Reset();
        break;
      default:
        break;
    }
  }

  int Param(size_t index, int fallback) const {
    std::vector<int> values;
    std::string current;
    std::string params = params_;
    if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) params.erase(0, 1);
    std::stringstream stream(params);
    std::string part;
    while (std::getline(stream, part, ';')) values.push_back(part.empty() ? -1 : std::atoi(part.c_str()));
    if (index >= values.size() || values[index] <= 0) return fallback;
    return values[index];
  }

  void Csi(char final) {
    bool is_private = !params_.empty() && params_[0] == '?';
    int n = Param(0, 1);
    switch (final) {
      case 'A':
        row_ = std::max(0, row_ - n);
        break;
      case 'B':
        row_ = std::min(rows_ - 1, row_ + n);
        break;
      case 'C':
        column_ = std::min(columns_ - 1, column_ + n);
        break;
      case 'D':
        column_ = std::max(0, column_ - n);
        break;
      case 'E':
        row_ = std::min(rows_ - 1, row_ + n), column_ = 0;
        break;
      case 'F':
        row_ = std::max(0, row_ - n), column_ = 0;
        break;
      case 'G':
      case '`':
        column_ = std::clamp(n - 1, 0, columns_ - 1);
        break;
      case 'd':
        row_ = std::clamp(n - 1, 0, rows_ - 1);
        break;
      case 'H':
      case 'f':
        row_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1);
        column_ = std::clamp(Param(1, 1) - 1, 0, columns_ - 1);
        break;
      case 'J':
        EraseDisplay(Param(0, 0));
        break;
      case 'K':
        EraseLine(Param(0, 0));
        break;
      case 'X':
        for (int i = 0; i < n && column_ + i < columns_; ++i) cells_[row_][column_ + i] = U' ';
        break;
      case '@': {
        auto& row = cells_[row_];
        for (int i = 0; i < n; ++i) {
          row.insert(row.begin() + column_, U' ');
          row.pop_back();
        }
        break;
      }
      case 'P': {
        auto& row = cells_[row_];
        for (int i = 0; i < n; ++i) {
          row.erase(row.begin() + column_);
          row.push_back(U' ');
        }
        break;
      }
      case 'L':
        for (int i = 0; i < n; ++i) ScrollDown(row_);
        break;
      case 'M':
        for (int i = 0; i < n; ++i) ScrollUp(row_);
        break;
      case 'S':
        for (int i = 0; i < n; ++i) ScrollUp(top_);
        break;
      case 'T':
        for (int i = 0; i < n; ++i) ScrollDown(top_);
        break;
      case 'b':
        for (int i = 0; i < n; ++i) Put(last_);
        break;
      case 'r':
        top_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1);
        bottom_ = std::clamp(Param(1, rows_) - 1, top_, rows_ - 1);
        row_ = column_ = 0;
        break;
      case 'h':
      case 'l':
        if (is_private && (Param(0, 0) == 1049 || Param(0, 0) == 47 || Param(0, 0) == 1047)) EraseDisplay(2);
        break;
      default:
        break;
    }
    wrap_pending_ = false;
  }

  void Put(char32_t c) {
    if (wrap_pending_) {
      column_ = 0;
      LineFeed();
      wrap_pending_ = false;
    }
    cells_[row_][column_] = c;
    last_ = c;
    if (column_ == columns_ - 1) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }

  void LineFeed() {
    wrap_pending_ = false;
    if (row_ == bottom_) {
      ScrollUp(top_);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }

  void ReverseIndex() {
    if (row_ == top_) {
      ScrollDown(top_);
    } else if (row_ > 0) {
      --row_;
    }
  }

  // Rows from 'from' to the bottom of the scroll region move up one.
  void ScrollUp(int from) {
    if (from < top_ || from > bottom_) return;
    cells_.erase(cells_.begin() + from);
    cells_.insert(cells_.begin() + bottom_, std::vector<char32_t>(columns_, U' '));
  }

  void ScrollDown(int from) {
    if (from < top_ || from > bottom_) return;
    cells_.erase(cells_.begin() + bottom_);
    cells_.insert(cells_.begin() + from, std::vector<char32_t>(columns_, U' '));
  }

  void EraseLine(int mode) {
    auto& row = cells_[row_];
    int from = mode == 0 ? column_ : 0;
    int to = mode == 1 ? column_ + 1 : columns_;
    for (int i = from; i < to && i < columns_; ++i) row[i] = U' ';
  }

  void EraseDisplay(int mode) {
    if (mode == 0) {
      EraseLine(0);
      for (int r = row_ + 1; r < rows_; ++r) cells_[r].assign(columns_, U' ');
    } else if (mode == 1) {
      EraseLine(1);
      for (int r = 0; r < row_; ++r) cells_[r].assign(columns_, U' ');
    } else {
      for (auto& row : cells_) row.assign(columns_, U' ');
    }
  }

  int rows_, columns_;
  std::vector<std::vector<char32_t>> cells_;
  int row_ = 0, column_ = 0, top_ = 0, bottom_ = 0, saved_row_ = 0, saved_column_ = 0;
  bool wrap_pending_ = false;
  char32_t last_ = U' ';
  State state_ = State::kText;
  std::string params_;
  char32_t code_point_ = 0;
  int utf8_left_ = 0;
};

struct CpuUse {
  double ms = -1;    // CPU time of all threads; -1 when it cannot be read
  long wakeups = 0;  // times any thread was put on a CPU
};

// What the threads of a process have used so far, from their schedstat (run ns, wait ns, runs).
CpuUse CpuOf(pid_t pid) {
  std::string task_folder = "/proc/" + std::to_string(pid) + "/task";
  CpuUse use;
  double total_ns = 0;
  bool any = false;
  if (DIR* dir = opendir(task_folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream stat(task_folder + "/" + entry->d_name + "/schedstat");
      double ns = 0, waited = 0;
      long runs = 0;
      if (stat >> ns >> waited >> runs) total_ns += ns, use.wakeups += runs, any = true;
    }
    closedir(dir);
  }
  if (any) use.ms = total_ns / 1e6;
  return use;
}

class Session {
 public:
  Session(pid_t child, int master, int rows, int columns, std::ofstream* log)
      : child_(child),
        master_(master),
        pidfd_(static_cast<int>(syscall(SYS_pidfd_open, child, 0))),
        screen_(rows, columns),
        log_(log),
        start_(Clock::now()) {}

  // Reads what the command wrote, for up to timeout_ms; returns false once the terminal has
  // closed (the command and everything it started have ended).
  bool Pump(int timeout_ms) {
    if (master_ < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    int ready = poll(&fd, 1, std::max(0, timeout_ms));
    if (ready <= 0) return true;
    char buffer[65536];
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) {
      close(master_);
      master_ = -1;
      return false;
    }
    std::string bytes(buffer, static_cast<size_t>(count));
    auto now = Clock::now();
    if (bytes_ == 0 || now - last_output_ >= std::chrono::milliseconds(20)) ++bursts_;
    last_output_ = now;
    bytes_ += bytes.size();
    output_ += bytes;
    screen_.Feed(bytes);
    if (log_) log_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
  }

  // Pumps until done() or the limit; false on timeout.
  template <typename Done>
  bool PumpUntil(double limit_ms, Done done) {
    auto start = Clock::now();
    while (!done()) {
      double left = limit_ms - MsSince(start);
      if (left <= 0) return false;
      if (master_ < 0) {
        WaitForExit(static_cast<int>(std::min(left, 50.0)) + 1);  // only the command's end can come
        continue;
      }
      Pump(static_cast<int>(std::min(left, 50.0)) + 1);
    }
    return true;
  }

  void Send(const std::string& bytes) {
    if (master_ < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
      if (written <= 0) {
        if (errno == EINTR || errno == EAGAIN) {
          Pump(1);
          continue;
        }
        return;
      }
      done += static_cast<size_t>(written);
    }
  }

  // Sleeps until the command has ended or timeout_ms have passed: woken by its end at once,
  // so the time of a run holds no sleep of this program's own.
  void WaitForExit(int timeout_ms) {
    if (pidfd_ < 0) {
      usleep(1000);
      return;
    }
    pollfd fd{pidfd_, POLLIN, 0};
    poll(&fd, 1, timeout_ms);
  }

  bool Exited() {
    if (exited_) return true;
    pid_t done = wait4(child_, &status_, WNOHANG, &usage_);
    if (done == child_) exited_ = true;
    return exited_;
  }

  // Hangs up the terminal and waits for the command to end.
  void Finish(int exit_timeout_ms) {
    PumpUntil(exit_timeout_ms, [&] { return Exited(); });
    if (master_ >= 0) {
      close(master_);
      master_ = -1;
    }
    auto start = Clock::now();
    while (!Exited() && MsSince(start) < 2000) usleep(5000);
    if (!Exited()) {
      kill(child_, SIGKILL);
      wait4(child_, &status_, 0, &usage_);
      exited_ = true;
      killed_ = true;
    }
  }

  pid_t child_;
  int master_;
  int pidfd_;  // readable once the command has ended; -1 where the kernel has no pidfd_open
  VirtualScreen screen_;
  std::ofstream* log_;
  Clock::time_point start_;
  Clock::time_point last_output_;
  size_t bytes_ = 0;
  int bursts_ = 0;
  std::string output_;
  bool exited_ = false;
  bool killed_ = false;
  int status_ = 0;
  rusage usage_{};
};

// Splits "word rest of line" into the word and the rest.
std::pair<std::string, std::string> Split(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {"", ""};
  size_t end = text.find(' ', start);
  if (end == std::string::npos) return {text.substr(start), ""};
  size_t rest = text.find_first_not_of(' ', end);
  return {text.substr(start, end - start), rest == std::string::npos ? "" : text.substr(rest)};
}

double Number(const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || value < 0) throw std::runtime_error("not a number: " + text);
  return value;
}

// Runs one step; false when it failed.
bool RunStep(Session& session, const std::string& line, std::string& note) {
  auto [verb, rest] = Split(line);
  if (verb == "wait" || verb == "waitraw") {
    auto [limit, text] = Split(rest);
    std::string wanted = Unescape(text);
    bool raw = verb == "waitraw";
    bool ok = session.PumpUntil(Number(limit), [&] {
      return raw ? session.output_.find(wanted) != std::string::npos : session.screen_.Shows(wanted);
    });
    if (!ok) note = "TIMEOUT";
    return ok;
  }
  if (verb == "send") {
    session.Send(Unescape(rest));
    session.Pump(0);
    return true;
  }
  if (verb == "sleep") {
    double ms = Number(rest);
    session.PumpUntil(ms, [] { return false; });
    return true;
  }
  if (verb == "quiet") {
    auto [quiet, limit] = Split(rest);
    double quiet_ms = Number(quiet);
    double limit_ms = limit.empty() ? 10000 : Number(limit);
    auto start = Clock::now();
    while (MsSince(start) < limit_ms) {
      size_t before = session.bytes_;
      auto since = Clock::now();
      while (session.bytes_ == before && MsSince(since) < quiet_ms) {
        if (!session.Pump(static_cast<int>(quiet_ms - MsSince(since)) + 1)) return true;
      }
      if (session.bytes_ == before) return true;
    }
    note = "TIMEOUT";
    return false;
  }
  if (verb == "latency") {
    auto [count_text, more] = Split(rest);
    auto [keys, undo] = Split(more);
    int count = static_cast<int>(Number(count_text));
    std::string key_bytes = Unescape(keys);
    std::string undo_bytes = Unescape(undo);
    std::vector<double> times;
    auto settle = [&] {
      RunStep(session, "quiet 20 2000", note);
      note.clear();
    };
    for (int i = 0; i < count; ++i) {
      settle();
      size_t before = session.bytes_;
      auto sent = Clock::now();
      session.Send(key_bytes);
      if (!session.PumpUntil(2000, [&] { return session.bytes_ > before; })) {
        note = "TIMEOUT waiting for an echo";
        return false;
      }
      times.push_back(MsSince(sent));
      if (!undo_bytes.empty()) {
        settle();
        session.Send(undo_bytes);
      }
    }
    settle();
    std::sort(times.begin(), times.end());
    char text[160];
    std::snprintf(text, sizeof text, "echo min %.3f ms, median %.3f ms, max %.3f ms over %d", times.front(),
                  times[times.size() / 2], times.back(), count);
    note = text;
    return true;
  }
  if (verb == "exit") {
    bool ok = session.PumpUntil(Number(rest), [&] { return session.Exited(); });
    if (!ok) note = "TIMEOUT";
    return ok;
  }
  if (verb == "screen") {
    std::cout << session.screen_.Text();
    return true;
  }
  note = "unknown step";
  return false;
}

int Usage(const char* message) {
  std::fprintf(stderr,
               "pty_run: %s\nUsage: pty_run [--size COLSxROWS] [--term NAME] [--script FILE] [--step STEP]... "
               "[--log FILE] [--screen] [--exit-timeout MS] -- COMMAND [ARGS...]\n",
               message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 25, columns = 80;
  std::string term = "xterm-256color";
  std::vector<std::string> steps;
  std::string log_path;
  bool show_screen = false;
  double exit_timeout_ms = 0;
  int arg = 1;
  try {
    for (; arg < argc; ++arg) {
      std::string option = argv[arg];
      auto value = [&]() -> std::string {
        if (arg + 1 >= argc) throw std::runtime_error(option + " needs a value");
        return argv[++arg];
      };
      if (option == "--") {
        ++arg;
        break;
      } else if (option == "--size") {
        if (std::sscanf(value().c_str(), "%dx%d", &columns, &rows) != 2 || rows < 1 || columns < 1) {
          return Usage("--size takes COLSxROWS");
        }
      } else if (option == "--term") {
        term = value();
      } else if (option == "--script") {
        std::string path = value();
        std::ifstream file(path);
        std::istream& in = path == "-" ? std::cin : file;
        if (path != "-" && !file) return Usage(("cannot read " + path).c_str());
        for (std::string line; std::getline(in, line);) {
          if (line.find_first_not_of(' ') == std::string::npos || line[line.find_first_not_of(' ')] == '#') continue;
          steps.push_back(line);
        }
      } else if (option == "--step") {
        steps.push_back(value());
      } else if (option == "--log") {
        log_path = value();
      } else if (option == "--screen") {
        show_screen = true;
      } else if (option == "--exit-timeout") {
        exit_timeout_ms = Number(value());
      } else {
        return Usage(("unknown option " + option).c_str());
      }
    }
  } catch (const std::exception& error) {
    return Usage(error.what());
  }
  if (arg >= argc) return Usage("no command given");

  std::ofstream log;
  if (!log_path.empty()) log.open(log_path, std::ios::binary);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("pty_run: forkpty");
    return 2;
  }
  if (child == 0) {
    setenv("TERM", term.c_str(), 1);
    execvp(argv[arg], argv + arg);
    std::fprintf(stderr, "pty_run: cannot run %s: %s\n", argv[arg], std::strerror(errno));
    _exit(127);
  }
  signal(SIGPIPE, SIG_IGN);

  Session session(child, master, rows, columns, log_path.empty() ? nullptr : &log);
  bool all_ok = true;
  int number = 0;
  for (const std::string& step : steps) {
    ++number;
    size_t bytes_before = session.bytes_;
    int bursts_before = session.bursts_;
    CpuUse cpu_before = CpuOf(child);
    auto start = Clock::now();
    std::string note;
    bool ok;
    try {
      ok = RunStep(session, step, note);
    } catch (const std::exception& error) {
      ok = false;
      note = error.what();
    }
    double ms = MsSince(start);
    CpuUse cpu_after = CpuOf(child);
    std::printf("step %d: %s: %.1f ms, %zu bytes, %d bursts", number, step.c_str(), ms, session.bytes_ - bytes_before,
                session.bursts_ - bursts_before);
    if (cpu_before.ms >= 0 && cpu_after.ms >= 0) {
      double cpu = cpu_after.ms - cpu_before.ms;
      long wakeups = cpu_after.wakeups - cpu_before.wakeups;
      std::printf(", cpu %.3f ms (%.4f%%), wakeups %ld (%.2f/s)", cpu, ms > 0 ? 100 * cpu / ms : 0.0, wakeups,
                  ms > 0 ? 1000.0 * wakeups / ms : 0.0);
    }
    if (!note.empty()) std::printf(", %s", note.c_str());
    std::printf("\n");
    std::fflush(stdout);
    if (!ok) {
      all_ok = false;
      break;
    }
  }
  double steps_ms = MsSince(session.start_);
  session.Finish(static_cast<int>(exit_timeout_ms));
  if (show_screen) std::cout << session.screen_.Text();
  auto ms_of = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  std::printf("total: %.1f ms, %zu bytes\n", steps_ms, session.bytes_);
  std::printf("child: user %.1f ms, sys %.1f ms, peak rss %ld KiB\n", ms_of(session.usage_.ru_utime),
              ms_of(session.usage_.ru_stime), session.usage_.ru_maxrss);
  if (session.killed_) {
    std::printf("exit: killed\n");
  } else if (WIFEXITED(session.status_)) {
    std::printf("exit: status %d\n", WEXITSTATUS(session.status_));
  } else if (WIFSIGNALED(session.status_)) {
    std::printf("exit: signal %d\n", WTERMSIG(session.status_));
  }
  return all_ok ? 0 : 1;
}
