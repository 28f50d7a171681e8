// Runs one built program of the suite in a real terminal: a detached tmux session on a
// private server, with a fresh LABELS_HOME and LABELS_PRINTER in a temporary folder. Tests
// type keys, wait for texts, and read the screen and its colours the way the operator sees
// them. The session and its server are killed when the object goes.
//
//   TmuxSession session;
//   ASSERT_TRUE(session.Start("labels"));
//   ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
//   session.Type("5");
//   session.Press("Enter");
//   EXPECT_EQ(session.ColoursAt(1, 1).bg, 0);
//
// Programs are looked up in the folder named by LABELS_BIN (set by the test registration).
// Standard error of the program goes to a file (Stderr()), so the failure line of a program
// can be checked exactly. Once the program has ended the pane stays, and tmux writes its
// "Pane is dead" note on the last row, which scrolls the last screen up by one row; the
// cursor flags of a dead pane say nothing (StartFromShell shows the terminal left behind).
//
// Under the sanitizers every program of the session writes its reports (memory errors,
// undefined behaviour, leaks) to a log of its own in the session's folder; when the session
// ends, after the programs in it have ended, a report found there fails the test. A program
// that ends by starting the next one in its place never runs its leak check.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/faulty_drives.h"
#include "tests/e2e/screen_colours.h"

namespace labels::e2e {

constexpr std::chrono::milliseconds kDefaultWait = std::chrono::seconds(10);

struct SessionOptions {
  int columns = 80;
  int rows = 25;
  std::string term = "tmux-256color";  // TERM inside the session ("screen" has 8 colours)
  // Further environment of the program (e.g. LABELS_DRIVE_B); these win over the defaults.
  std::map<std::string, std::string> environment = {};
};

// How a process in the pane ended.
struct ExitState {
  bool exited = false;  // false while it runs
  int status = 0;       // exit status, when it was not killed by a signal
  int signal = 0;       // the signal that killed it, or 0
};

class TmuxSession {
 public:
  explicit TmuxSession(SessionOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts program (a name in LABELS_BIN, e.g. "labnew") with args. Fails when the program
  // is not built or tmux cannot start.
  ::testing::AssertionResult Start(const std::string& program, const std::vector<std::string>& args = {});
  // Starts any command, argv[0] a path; for testing the harness itself.
  ::testing::AssertionResult StartCommand(const std::vector<std::string>& argv);
  // Starts program from a shell that stays, to see the terminal the program leaves behind.
  // When the program ends the shell writes "ENDED <status> TTY SAME" (or "TTY CHANGED" when
  // the terminal's modes are not as before) and waits; Running(), Exit(), ProgramPid() and
  // Signal() are then about that shell.
  ::testing::AssertionResult StartFromShell(const std::string& program, const std::vector<std::string>& args = {});

  // Literal text, each character a key (send-keys -l).
  void Type(std::string_view text);
  // Keys by tmux name: "Enter", "Escape", "BSpace", "Tab", "Up", "F1", "C-c", ...
  void Press(std::string_view key_name);
  // One key of a typed script: '\r' is Enter, any other character itself.
  void TypeKey(char key);
  // A text field of labentry's form: the text, then Enter unless it fills the field's width.
  void TypeField(std::string_view text, size_t width);
  // Raw bytes as the terminal would send them (send-keys -H).
  void SendBytes(std::string_view bytes);

  // Waits until the screen shows text; on timeout the failure shows the screen.
  ::testing::AssertionResult WaitFor(std::string_view text, std::chrono::milliseconds timeout = kDefaultWait);
  // Waits until text is gone from the screen.
  ::testing::AssertionResult WaitForGone(std::string_view text, std::chrono::milliseconds timeout = kDefaultWait);
  // Waits until row (1-based) reads text exactly, trailing blanks aside.
  ::testing::AssertionResult WaitForRow(int row, std::string_view text,
                                        std::chrono::milliseconds timeout = kDefaultWait);
  // Waits until check holds for the screen text; what names the condition in the failure.
  ::testing::AssertionResult WaitUntil(const std::function<bool(const std::string& screen)>& check,
                                       std::string_view what, std::chrono::milliseconds timeout = kDefaultWait);
  // Waits until the program has ended.
  ::testing::AssertionResult WaitForExit(std::chrono::milliseconds timeout = kDefaultWait);

  // The screen as text: one line per row, each ended by '\n', trailing blanks cut.
  std::string Screen();
  // Row 1-based, trailing blanks cut.
  std::string Row(int row);
  // The raw capture with escapes (capture-pane -p -e -N).
  std::string ScreenWithEscapes();
  std::vector<std::vector<TerminalCell>> Cells();
  TerminalCell CellAt(int row, int column);
  TerminalCell ColoursAt(int row, int column) { return CellAt(row, column); }

  bool Running();
  ExitState Exit();
  // The pid of the program in the pane (kept across exec of the next program).
  pid_t ProgramPid();
  void Signal(int signal);
  // Closes the pane, as an operator closes the terminal window (the program gets a hang-up
  // and loses its terminal), and waits a little for the programs in it to end.
  void ClosePane();
  void Resize(int columns, int rows);
  // A tmux format of the pane, e.g. "#{cursor_x},#{cursor_y}" or "#{alternate_on}".
  std::string Format(std::string_view format);
  // Cursor position, 1-based.
  int CursorRow();
  int CursorColumn();

  // The temporary folder holding everything of this session.
  const std::string& folder() const { return dir_.path(); }
  const std::string& home() const { return home_; }
  // Host path of a drive file, e.g. HostPath("B:LAB.000"); drive X is the folder X of the home.
  std::string HostPath(std::string_view drive_file) const;
  bool Exists(std::string_view drive_file) const;
  std::string ReadFile(std::string_view drive_file) const;
  // Every file below the home, by path relative to it, with its bytes.
  std::map<std::string, std::string> HomeFiles() const;
  void WriteFile(std::string_view drive_file, std::string_view bytes) const;
  const std::string& printer_file() const { return printer_file_; }
  std::string PrinterOutput() const;
  std::string Stderr() const;
  // The sanitizer reports written so far by the programs of the session, each introduced by
  // its log's name; empty when there are none.
  std::string SanitizerReports() const;

 private:
  struct Result {
    int status = -1;
    std::string out;
    std::string err;
  };
  Result Tmux(const std::vector<std::string>& args);
  ::testing::AssertionResult ProgramArgv(const std::string& program, const std::vector<std::string>& args,
                                         std::vector<std::string>& argv) const;
  ::testing::AssertionResult StartShellCommand(const std::string& command);
  std::vector<std::string> Environment() const;
  // Ends the tmux server and waits a little for the programs it ran to end.
  void EndServer();
  // Runs tmux args that take the pane away, then waits for its programs to end.
  void EndPane(const std::vector<std::string>& args);

  SessionOptions options_;
  testing::TempDir dir_;
  std::string socket_;
  std::string home_;
  std::string printer_file_;
  std::string stderr_file_;
  std::string sanitizer_log_;  // prefix of the logs; each program adds ".<pid>"
  bool started_ = false;
};

// The folder of the built programs (LABELS_BIN), empty when unset.
std::string ProgramFolder();

}  // namespace labels::e2e
