/*
 * Runs one terminal program of the project inside a private tmux server, so that a test can type
 * at it and read its screen. Every action, from starting the pane to reading the cursor, becomes
 * one run of the tmux client against the session's own socket. A session starts one command at
 * most; keys are sent without waiting, so a test follows them with one of the waits, which poll
 * fresh captures until a deadline. Drive files, printer output, standard error and sanitizer logs
 * sit in one temporary folder, and the destructor ends the server before it looks for sanitizer
 * reports.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/files/file_name.h"
#include "testing/host_files.h"

namespace labels::e2e {

using namespace std::chrono_literals;
namespace {

constexpr const char* kSession = "e2e";
constexpr auto kPollInterval = 20ms;

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvironmentValue(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// A word for /bin/sh that stands for text exactly.
std::string ShellQuoted(std::string_view text) {
  // Inside single quotes the shell leaves every character alone but the quote itself, so each one
  // closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string ReadWhole(const std::string& path) { return testing::ReadHostFile(path); }

std::string Hex(std::string_view bytes) {
  std::string text;
  char part[4];
  // The bytes are taken as unsigned: a signed char of 0xe9 would widen to a negative int and print
  // as ffffffe9 instead of e9.
  for (unsigned char c : bytes) {
    std::snprintf(part, sizeof part, "%02x", c);
    text += part;
  }
  return text;
}

// The screen with row numbers, for failure messages.
std::string Framed(const std::string& screen) {
  std::string text = "\n    +" + std::string(80, '-') + "\n";
  std::istringstream lines(screen);
  std::string line;
  for (int row = 1; std::getline(lines, line); ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d |", row);
    text += number + line + "\n";
  }
  return text + "    +" + std::string(80, '-');
}

}  // namespace

// Empty when LABELS_BIN is unset, which ProgramArgv turns into a test failure.
std::string ProgramFolder() { return EnvironmentValue("LABELS_BIN", ""); }

// Only makes the folders; the tmux server comes with the first successful start. The other paths
// are built from dir_, so dir_ has to be declared ahead of them in the class.
TmuxSession::TmuxSession(SessionOptions options)
    : options_(std::move(options)),
      socket_(dir_.path() + "/tmux.socket"),
      home_(dir_.path() + "/home"),
      printer_file_(dir_.path() + "/printer.out"),
      stderr_file_(dir_.path() + "/stderr.txt"),
      sanitizer_log_(dir_.path() + "/sanitizer") {
  std::filesystem::create_directories(home_);
}

// The order matters: sanitizers write their leak reports as a program exits, so the reports are
// read only after EndServer has waited for the programs. A session that never started has no
// server to end.
TmuxSession::~TmuxSession() {
  if (!started_) return;
  EndServer();
  if (std::string reports = SanitizerReports(); !reports.empty()) {
    ADD_FAILURE() << "a program of the session wrote sanitizer reports:\n" << reports;
  }
}

void TmuxSession::EndServer() { EndPane({"kill-server"}); }

void TmuxSession::ClosePane() { EndPane({"kill-pane", "-t", kSession}); }

void TmuxSession::EndPane(const std::vector<std::string>& args) {
  pid_t pane = ProgramPid();
  std::vector<pid_t> programs = {pane};
  // The pane's process and its children (a shell around the program), read before the
  // pane goes.
  std::ifstream children("/proc/" + std::to_string(pane) + "/task/" + std::to_string(pane) + "/children");
  for (pid_t child; children >> child;) programs.push_back(child);
  Tmux(args);
  // The hang-up ends the programs; each then writes its leak report, which is waited for.
  auto deadline = std::chrono::steady_clock::now() + 5s;
  // The five seconds are shared by all the programs, not given to each. A pid of 0, which
  // ProgramPid gives when tmux names no pane, is passed over.
  for (pid_t pid : programs) {
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(stat, line)) break;  // gone
      // The stat line reads pid, name in parentheses, state. The name may itself hold spaces or
      // parentheses, so the last one is sought: in "412 (labsort) Z 1" it is at index 12 and the
      // state at 14. Z is a process that has ended but is not yet reaped.
      size_t close = line.rfind(')');
      if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') break;  // ended
      std::this_thread::sleep_for(kPollInterval);
    }
  }
}

std::string TmuxSession::SanitizerReports() const {
  std::string reports;
  // The sanitizers add a dot and the pid to log_path, so each process has its own file and the
  // search goes by the prefix "sanitizer.".
  std::string prefix = std::filesystem::path(sanitizer_log_).filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::string text = ReadWhole(entry.path().string());
    if (!text.empty()) reports += "== " + name + "\n" + text + "\n";
  }
  return reports;
}

// Built from nothing rather than copied from the test's own environment, so only the variables
// named here reach tmux and its programs.
std::vector<std::string> TmuxSession::Environment() const {
  std::map<std::string, std::string> values = {
      {"PATH", EnvironmentValue("PATH", "/usr/bin:/bin")},
      {"HOME", EnvironmentValue("HOME", "/")},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
      {"LABELS_HOME", home_},
      {"LABELS_PRINTER", printer_file_},
      // Its own settings folder, so that no test reads a person's settings.conf.
      {"XDG_CONFIG_HOME", dir_.path() + "/config"},
      // Read only by a program built with the sanitizers; a leak is reported, not ignored.
      {"ASAN_OPTIONS", "log_path=" + sanitizer_log_ + ":detect_leaks=1"},
      {"UBSAN_OPTIONS", "log_path=" + sanitizer_log_ + ":print_stacktrace=1"},
      {"TSAN_OPTIONS",
       "log_path=" + sanitizer_log_ + " second_deadlock_stack=1 suppressions=" LABELS_TSAN_SUPPRESSIONS},
  };
  if (const char* tmpdir = std::getenv("TMUX_TMPDIR")) values["TMUX_TMPDIR"] = tmpdir;
  // Set last, so a test's own value replaces a default of the same name, as with a LABELS_PRINTER
  // that points to a pdf: folder.
  for (const auto& [name, value] : options_.environment) values[name] = value;
  std::vector<std::string> environment;
  for (const auto& [name, value] : values) environment.push_back(name + "=" + value);
  return environment;
}

TmuxSession::Result TmuxSession::Tmux(const std::vector<std::string>& args) {
  // The private socket keeps sessions apart from each other and from a person's own tmux;
  // /dev/null as the configuration keeps out that person's settings.
  std::vector<std::string> words = {"tmux", "-S", socket_, "-f", "/dev/null"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not change or go out of scope before the exec. The
  // same holds for environment and envp below.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = Environment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2], err[2];
  // Close-on-exec drops the original pipe ends in the child, so tmux holds them only as its
  // standard output and error.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {-1, "", std::strerror(errno)};
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execvpe("tmux", argv.data(), envp.data());
    std::fprintf(stderr, "cannot run tmux: %s\n", std::strerror(errno));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Result result;
  // Both pipes are read together: if one were drained first, a child that filled the other would
  // block, and neither side would go on.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe has fd -1, which poll skips. A hang-up is read as well, since data may still
      // be waiting ahead of the end of file.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[8192];
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tmux that could not be run gives 127, from the child's _exit; one ended by a signal gives
  // -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

::testing::AssertionResult TmuxSession::ProgramArgv(const std::string& program, const std::vector<std::string>& args,
                                                    std::vector<std::string>& argv) const {
  // Checked before tmux is started, so a missing build fails with its path rather than as a pane
  // that dies at once.
  std::string folder = ProgramFolder();
  if (folder.empty()) return ::testing::AssertionFailure() << "LABELS_BIN is not set: run the tests through ctest";
  std::string path = folder + "/" + program;
  if (::access(path.c_str(), X_OK) != 0)
    return ::testing::AssertionFailure() << "no program " << path << " (is it built?)";
  argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (::testing::AssertionResult found = ProgramArgv(program, args, argv); !found) return found;
  return StartCommand(argv);
}

::testing::AssertionResult TmuxSession::StartCommand(const std::vector<std::string>& argv) {
  // exec keeps the pane's process the program itself, so its pid and exit status are the
  // program's.
  std::string command = "exec";
  // Gives, for example, exec '/bin-folder/labentry' 'B:LAB.003' 'LABELS', with standard error sent
  // to a file so that it does not mix with the screen.
  for (const std::string& word : argv) command += " " + ShellQuoted(word);
  return StartShellCommand(command + " 2>" + ShellQuoted(stderr_file_));
}

::testing::AssertionResult TmuxSession::StartFromShell(const std::string& program,
                                                       const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (::testing::AssertionResult found = ProgramArgv(program, args, argv); !found) return found;
  // The shell stays around the program to compare the terminal's settings before and after it, and
  // ends with a line such as "ENDED 90 TTY SAME". $? is saved first because the test that follows
  // overwrites it. The closing sleep keeps the pane alive, so the screen and cursor can still be
  // examined; Exit therefore does not report the program's end here, and ProgramPid is the shell's
  // pid.
  std::string command = "saved=$(stty -g);";
  for (const std::string& word : argv) command += " " + ShellQuoted(word);
  command += " 2>" + ShellQuoted(stderr_file_) +
             "; status=$?; if [ \"$(stty -g)\" = \"$saved\" ]; then tty=SAME; else tty=CHANGED; fi;"
             " echo \"ENDED $status TTY $tty\"; exec sleep 86400";
  return StartShellCommand(command);
}

::testing::AssertionResult TmuxSession::StartShellCommand(const std::string& command) {
  // The words of the command below are separate arguments; a lone ";" is what parts one tmux
  // command from the next.
  if (started_) return ::testing::AssertionFailure() << "the session has started already";
  // The options come before the session, so the program never sees a status line, and a
  // program that ends at once still leaves its pane.
  Result result = Tmux({"start-server",
                        ";",
                        "set-option",
                        "-g",
                        "status",
                        "off",
                        ";",
                        "set-option",
                        "-g",
                        "remain-on-exit",
                        "on",
                        ";",
                        "set-option",
                        "-g",
                        "default-terminal",
                        options_.term,
                        ";",
                        "set-option",
                        "-g",
                        "default-shell",
                        "/bin/sh",
                        ";",
                        "new-session",
                        "-d",
                        "-s",
                        kSession,
                        "-x",
                        std::to_string(options_.columns),
                        "-y",
                        std::to_string(options_.rows),
                        "-c",
                        home_,
                        command});
  if (result.status != 0) {
    return ::testing::AssertionFailure() << "tmux did not start (status " << result.status << "): " << result.err;
  }
  // Set only once tmux has succeeded: the destructor, Running and Exit rely on it.
  started_ = true;
  return ::testing::AssertionSuccess();
}

// -l sends the text letter by letter, so "Enter" is typed as five letters and not pressed as a
// key; -- lets the text begin with a dash.
void TmuxSession::Type(std::string_view text) { Tmux({"send-keys", "-t", kSession, "-l", "--", std::string(text)}); }

void TmuxSession::Press(std::string_view key_name) { Tmux({"send-keys", "-t", kSession, std::string(key_name)}); }

void TmuxSession::TypeKey(char key) {
  if (key == '\r') {
    Press("Enter");
  } else {
    Type(std::string(1, key));
  }
}

// For fields that move on by themselves when full: with a width of 5, "10001" is sent alone, while
// "ONE" is followed by Enter. An empty text sends just Enter.
void TmuxSession::TypeField(std::string_view text, size_t width) {
  if (!text.empty()) Type(text);
  if (text.size() < width) Press("Enter");
}

// Each byte goes as its own hexadecimal argument, ESC [ as 1b 5b, so control bytes and broken
// UTF-8 can be sent, which Type is not meant for.
void TmuxSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", kSession, "-H"};
  for (size_t i = 0; i < bytes.size(); ++i) args.push_back(Hex(bytes.substr(i, 1)));
  Tmux(args);
}

::testing::AssertionResult TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& check,
                                                  std::string_view what, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::string screen = Screen();
    // Checked before the deadline is looked at, so even a timeout of zero gets one try, and a
    // failure shows the very screen that was refused.
    if (check(screen)) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= deadline) {
      ExitState state = Exit();
      ::testing::AssertionResult failure = ::testing::AssertionFailure();
      failure << "waited " << timeout.count() << " ms for " << what;
      if (state.exited)
        failure << "; the program has ended (status " << state.status << ", signal " << state.signal << ")";
      failure << "; the screen:" << Framed(screen);
      if (std::string err = Stderr(); !err.empty()) failure << "\nstandard error: " << err;
      return failure;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

::testing::AssertionResult TmuxSession::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
  // Text already on the screen matches at once, so wait for something the last key newly brings.
  // Screen cuts trailing blanks, so a text that ends in spaces is not found at the end of a row.
  return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                   "\"" + std::string(text) + "\"", timeout);
}

::testing::AssertionResult TmuxSession::WaitForGone(std::string_view text, std::chrono::milliseconds timeout) {
  // Succeeds at once if the text has not appeared yet; wait for it to appear first.
  return WaitUntil([&](const std::string& screen) { return screen.find(text) == std::string::npos; },
                   "\"" + std::string(text) + "\" to go", timeout);
}

::testing::AssertionResult TmuxSession::WaitForRow(int row, std::string_view text, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&](const std::string& screen) {
        std::istringstream lines(screen);
        std::string line;
        // Rows count from 1 and the whole row must match, without its trailing blanks. A row past
        // the screen does not match and runs into the timeout.
        for (int i = 1; std::getline(lines, line); ++i) {
          if (i == row) return line == text;
        }
        return false;
      },
      "row " + std::to_string(row) + " to read \"" + std::string(text) + "\"", timeout);
}

::testing::AssertionResult TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // A session that was not started does not count as running, so this succeeds at once for it.
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return ::testing::AssertionFailure()
             << "the program still runs after " << timeout.count() << " ms; the screen:" << Framed(Screen());
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionSuccess();
}

std::string TmuxSession::Screen() {
  std::string text = Tmux({"capture-pane", "-p", "-t", kSession}).out;
  std::string screen;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased;
    // "ADDED  " gives 4 and is cut from 5.
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line + "\n";
  }
  return screen;
}

// A row past the screen gives the same empty string as a blank one.
std::string TmuxSession::Row(int row) {
  std::istringstream lines(Screen());
  std::string line;
  for (int i = 1; std::getline(lines, line); ++i) {
    if (i == row) return line;
  }
  return "";
}

// -e keeps the colours and attributes as escape sequences, and -N the trailing spaces, which
// Screen drops but which are cells of their own here.
std::string TmuxSession::ScreenWithEscapes() { return Tmux({"capture-pane", "-p", "-e", "-N", "-t", kSession}).out; }

std::vector<std::vector<TerminalCell>> TmuxSession::Cells() { return ParseCapture(ScreenWithEscapes()); }

// Rows and columns count from 1; a place outside the capture gives a default cell. Each call
// captures anew, so take Cells once to compare several cells of one moment.
TerminalCell TmuxSession::CellAt(int row, int column) {
  std::vector<std::vector<TerminalCell>> cells = Cells();
  if (row < 1 || row > static_cast<int>(cells.size())) return {};
  const std::vector<TerminalCell>& line = cells[static_cast<size_t>(row - 1)];
  if (column < 1 || column > static_cast<int>(line.size())) return {};
  return line[static_cast<size_t>(column - 1)];
}

std::string TmuxSession::Format(std::string_view format) {
  std::string out = Tmux({"display-message", "-p", "-t", kSession, std::string(format)}).out;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool TmuxSession::Running() { return started_ && !Exit().exited; }

ExitState TmuxSession::Exit() {
  ExitState state;
  if (!started_) return state;
  std::string dead, status, signal;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The x after each value keeps an empty one from vanishing when the words are split: "1 90x x"
    // is an exit with status 90 and no signal, and atoi stops at the x.
    std::istringstream fields(Format("#{pane_dead} #{pane_dead_status}x #{pane_dead_signal}x"));
    fields >> dead >> status >> signal;
    if (dead != "1" || status != "x" || signal != "x") break;
    // tmux marks the pane dead when its terminal closes and learns the status when it reaps
    // the process; now and then it misses that child's exit until another child of the
    // server ends, so one is made to end.
    Tmux({"run-shell", "true"});
  }
  // Dead with neither status nor signal still counts as running, so a waiting caller asks again
  // rather than taking 0 for the status.
  state.exited = dead == "1" && (status != "x" || signal != "x");
  state.status = std::atoi(status.c_str());
  state.signal = std::atoi(signal.c_str());
  return state;
}

pid_t TmuxSession::ProgramPid() { return static_cast<pid_t>(std::atoi(Format("#{pane_pid}").c_str())); }

void TmuxSession::Signal(int signal) {
  pid_t pid = ProgramPid();
  // Needed because kill with pid 0 would signal the test's own process group.
  if (pid > 0) ::kill(pid, signal);
}

// Does not wait for the program to redraw; follow it with a wait.
void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// tmux counts the cursor's place from 0, the methods here from 1.
int TmuxSession::CursorRow() { return std::atoi(Format("#{cursor_y}").c_str()) + 1; }

int TmuxSession::CursorColumn() { return std::atoi(Format("#{cursor_x}").c_str()) + 1; }

// Each drive is a folder of the home: B:LAB.003 is B/LAB.003 there.
std::string TmuxSession::HostPath(std::string_view drive_file) const {
  DriveFileName name = ParseFileName(drive_file);
  return home_ + "/" + name.drive + "/" + name.name;
}

bool TmuxSession::Exists(std::string_view drive_file) const { return std::filesystem::exists(HostPath(drive_file)); }

std::string TmuxSession::ReadFile(std::string_view drive_file) const { return ReadWhole(HostPath(drive_file)); }

// Keys are paths within the home, such as "B/003", so two calls can be compared as a whole. The
// files for standard error and the default printer lie beside the home and do not appear.
std::map<std::string, std::string> TmuxSession::HomeFiles() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home_)) {
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), home_).string()] = ReadWhole(entry.path());
  }
  return files;
}

void TmuxSession::WriteFile(std::string_view drive_file, std::string_view bytes) const {
  std::string path = HostPath(drive_file);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary, so that "\r\n" and record bytes are stored as given; an existing file is replaced. The
  // stream closes on return, before a program is started to read it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the default printer file only; a session given its own LABELS_PRINTER prints elsewhere.
std::string TmuxSession::PrinterOutput() const { return ReadWhole(printer_file_); }

std::string TmuxSession::Stderr() const { return ReadWhole(stderr_file_); }

}  // namespace labels::e2e
