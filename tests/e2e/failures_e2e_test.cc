// How failures look to the operator in a real terminal: labentry's error report stays on the
// terminal, a failure in a program the menu started goes back to the menu after a key, keys
// are dropped while the window is too small, a full list refuses an Add on the form, a stop
// signal ends a stuck print command, and NO_COLOR draws without colours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "testing/host_files.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {

using namespace std::chrono_literals;
namespace {

using testing::Blanks;

// The row (1-based) that starts with text, 0 when none does.
int RowStartingWith(TmuxSession& session, std::string_view text) {
  std::istringstream lines(session.Screen());
  std::string line;
  for (int row = 1; std::getline(lines, line); ++row) {
    if (line.starts_with(text)) return row;
  }
  return 0;
}

TEST(FailuresE2eTest, LabentrysErrorReportStaysOnTheTerminalAfterItEnds) {
  struct Case {
    const char* name;
    std::string list;  // stored as B:<list>, or nothing when empty
    std::string handed;
    int code;
    int rows;
  } cases[] = {
      {"a list that does not exist", "", "B:LAB.009", 53, 25},
      {"a name too short to name its counter", "LAB", "B:LAB", 81, 25},
      {"a taller terminal, the form in its middle", "", "B:LAB.009", 53, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession session(SessionOptions{.rows = c.rows});
    if (!c.list.empty()) session.WriteFile("B:" + c.list, "");
    ASSERT_TRUE(session.StartFromShell("labentry", {c.handed, "LABELS"}));
    ASSERT_TRUE(session.WaitFor("ENDED " + std::to_string(c.code) + " TTY SAME"));
    std::string status = "ERROR STATUS  " + std::to_string(c.code);
    int row = RowStartingWith(session, status);
    ASSERT_GT(row, 1) << session.Screen();
    EXPECT_EQ(session.Row(row), status);
    // The form above it as it was drawn: row 23 of the form, the request line, the legend.
    EXPECT_EQ(session.Row(row - 1), Blanks(61) + "HIGHEST RECORD");
    EXPECT_EQ(session.Row(row - 20), "REQUEST=  NUMBER " + Blanks(46) + "TRANSACTION");
    EXPECT_NE(session.Row(row + 1).find("F1"), std::string::npos) << session.Screen();
    if (c.rows == 30) {
      EXPECT_EQ(row, 26) << "the form moved";  // rows 3 to 27: nothing scrolled
    }
    EXPECT_EQ(session.Format("#{alternate_on}"), "0");
    EXPECT_EQ(session.Format("#{cursor_flag}"), "1");
    EXPECT_TRUE(session.Stderr().starts_with("labentry: " + c.handed + ": ")) << session.Stderr();
    EXPECT_TRUE(session.Stderr().ends_with("(error " + std::to_string(c.code) + ")\n")) << session.Stderr();
    EXPECT_FALSE(session.Exists("B:009"));
  }
}

TEST(FailuresE2eTest, ATypingErrorInAProgramTheMenuStartedGoesBackToTheMenuAfterAKey) {
  TmuxSession session;
  session.WriteFile("B:LAB.000", std::string(kRecordLength, 'r'));
  session.WriteFile("B:000", EncodeCounterRecord(2));
  const std::map<std::string, std::string> before = session.HomeFiles();
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  // labprint: a label file name with a typing error.
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  for (const char* answer : {"ABC", "N"}) {
    session.Type(answer);
    session.Press("Enter");
  }
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  session.Type("LAB.099");
  session.Press("Enter");
  // The reason goes on to the row above rather than being left out.
  ASSERT_TRUE(session.WaitForRow(25, "(error 53)  ANY KEY FOR THE MENU"));
  EXPECT_EQ(session.Row(24), "labprint: B:LAB.099: file not found (No such file or directory)");
  EXPECT_EQ(session.CellAt(24, 1).bg, 4);
  EXPECT_EQ(session.CellAt(25, 1).bg, 4);
  EXPECT_TRUE(session.Running());
  session.Type("q");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(session.HomeFiles(), before);

  // labsort: Ctrl-C at its prompt.
  session.Type("4");
  ASSERT_TRUE(session.WaitFor("ENTER THE LABEL FILE NAME"));
  session.Press("C-c");
  ASSERT_TRUE(session.WaitForRow(25, "labsort: terminal: interrupted (signal INT) (error 90)  ANY KEY FOR THE MENU"));
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  // labentry: the list in use by another program; its error report stays above the prompt.
  int holder = ::open(session.HostPath("B:LAB.000").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("CHOOSE THE LABEL FILE TO ENTER"));
  session.Type("A");
  ASSERT_TRUE(session.WaitForRow(25, "labentry: B:LAB.000: label file in use (error 55)  ANY KEY FOR THE MENU"));
  EXPECT_EQ(session.Row(24), "ERROR STATUS  55");
  ::close(holder);
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  session.Type("8");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
  EXPECT_EQ(session.Stderr(), "");
  EXPECT_EQ(session.HomeFiles(), before);
}

TEST(FailuresE2eTest, AProgramStartedOnItsOwnStillEndsAtAFailure) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("labsort"));
  ASSERT_TRUE(session.WaitFor("ENTER THE LABEL FILE NAME"));
  session.Type("LAB.099");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 53);
  EXPECT_EQ(session.Stderr(), "labsort: B:LAB.099: file not found (No such file or directory) (error 53)\n");
}

TEST(FailuresE2eTest, KeysTypedWhileTheWindowIsTooSmallDoNotAct) {
  TmuxSession session(SessionOptions{.columns = 70, .rows = 20});
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("Please make the window at least 80 columns by 25 rows."));
  session.Type("x");  // would end the suite
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(session.Running());
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  std::this_thread::sleep_for(300ms);  // a key kept back would act now
  ASSERT_TRUE(session.Running());
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
}

TEST(FailuresE2eTest, AnAddToAFullListIsRefusedOnTheForm) {
  TmuxSession session;
  std::string list;
  for (int n = 1; n <= 32766; ++n) list += LabelRecord().bytes();
  session.WriteFile("B:LAB.000", list);
  session.WriteFile("B:000", EncodeCounterRecord(32767));
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.000", "LABELS"}));
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD32766"));
  session.Type("A");
  ASSERT_TRUE(session.WaitForRow(24, "THE LIST IS FULL: 32766 RECORDS"));
  EXPECT_TRUE(session.Running());
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(session.ReadFile("B:LAB.000"), list);
  EXPECT_EQ(session.ReadFile("B:000"), EncodeCounterRecord(32767));
}

TEST(FailuresE2eTest, AStopSignalEndsAPrintCommandThatDoesNotReadTheJob) {
  TmuxSession probe;  // for its folder
  const std::string pid_file = probe.folder() + "/command.pid";
  for (auto [signal, name] : {std::pair{SIGTERM, "TERM"}, std::pair{SIGINT, "INT"}, std::pair{SIGHUP, "HUP"}}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(pid_file);
    TmuxSession session(
        SessionOptions{.environment = {{"LABELS_PRINTER", "|echo $$ >" + pid_file + "; exec sleep 60"}}});
    session.WriteFile("B:LAB.000", "");
    ASSERT_TRUE(session.Start("labreport"));
    // The test line, a job of its own, waits at its end for a command that never reads it.
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) { return std::filesystem::exists(pid_file); },
                                  "the command started"));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(session.Running());
    ::kill(session.ProgramPid(), signal);
    ASSERT_TRUE(session.WaitForExit(5s));
    EXPECT_EQ(session.Exit().status, 90);
    EXPECT_EQ(session.Stderr(), std::string("labreport: LPT1: interrupted (signal ") + name + ") (error 90)\n");
    std::ifstream in(pid_file);
    pid_t command = 0;
    in >> command;
    ASSERT_GT(command, 0);
    std::string stat;
    std::getline(std::ifstream("/proc/" + std::to_string(command) + "/stat"), stat);
    EXPECT_TRUE(stat.empty() || stat.find(") Z") != std::string::npos)
        << "the print command is still running: " << stat;
  }
}

TEST(FailuresE2eTest, NoColorDrawsWithoutColours) {
  TmuxSession session(SessionOptions{.environment = {{"NO_COLOR", "1"}}});
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  bool bold = false;
  for (const auto& row : session.Cells()) {
    for (const TerminalCell& cell : row) {
      ASSERT_TRUE(cell.fg == kDefaultColour || cell.fg == 0 || cell.fg == 7 || cell.fg == 15) << cell.fg;
      ASSERT_TRUE(cell.bg == kDefaultColour || cell.bg == 0 || cell.bg == 7) << cell.bg;
      bold = bold || cell.bold;
    }
  }
  EXPECT_TRUE(bold);
  session.Type("8");
  ASSERT_TRUE(session.WaitForExit());
}

}  // namespace
}  // namespace labels::e2e
