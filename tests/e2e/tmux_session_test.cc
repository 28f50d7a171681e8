// The harness itself, on /bin/sh, so that it is known to work before any program uses it.
#include "tests/e2e/tmux_session.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

namespace labels::e2e {
namespace {

// The one-line shell script stands in for a program: it prints coloured text, blocks in read so
// the screen holds still for the checks, then exits with 7.
TEST(TmuxSessionE2eTest, TypesKeysAndReadsTheScreenWithItsColours) {
  TmuxSession session;
  ASSERT_TRUE(session.StartCommand(
      {"/bin/sh", "-c", "printf '\\033[93;44mYB\\033[0m plain\\n'; read x; echo \"got $x\"; exit 7"}));
  ASSERT_TRUE(session.WaitFor("YB plain"));
  EXPECT_EQ(session.Row(1), "YB plain");
  TerminalCell yellow = session.CellAt(1, 1);
  EXPECT_EQ(yellow.glyph, "Y");
  // Colours are in PC order, where red and blue swap bits against the terminal's: SGR 93 is bright
  // 3, read as 8 + 6 = 14, and SGR 44 is 4, read as 1.
  EXPECT_EQ(yellow.fg, 14);
  EXPECT_EQ(yellow.bg, 1);
  EXPECT_EQ(session.CellAt(1, 4).bg, kDefaultColour);
  EXPECT_EQ(session.CursorRow(), 2);
  EXPECT_EQ(session.CursorColumn(), 1);
  EXPECT_TRUE(session.Running());

  // The leading dash and the apostrophe would be taken for an option or a quote if the text were
  // not passed on literally.
  session.Type("-it's");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("got -it's"));
  ASSERT_TRUE(session.WaitForExit());
  ExitState state = session.Exit();
  EXPECT_TRUE(state.exited);
  EXPECT_EQ(state.status, 7);
  EXPECT_EQ(state.signal, 0);
}

TEST(TmuxSessionE2eTest, GivesTheProgramAFreshHomeAndA80x25Terminal) {
  SessionOptions options;
  options.environment["LABELS_DRIVE_C"] = "/nowhere";
  TmuxSession session(options);
  ASSERT_TRUE(session.StartCommand({"/bin/sh", "-c",
                                    "echo \"$LABELS_HOME\"; echo \"$LABELS_PRINTER\"; echo \"$LABELS_DRIVE_C\"; "
                                    "echo \"$TERM $(stty size)\"; echo oops >&2; read x; stty size; read x"}));
  ASSERT_TRUE(session.WaitFor("tmux"));
  EXPECT_EQ(session.Row(1), session.home());
  EXPECT_EQ(session.Row(2), session.printer_file());
  EXPECT_EQ(session.Row(3), "/nowhere");
  // stty prints rows before columns, the reverse of the order Resize takes.
  EXPECT_EQ(session.Row(4), "tmux-256color 25 80");
  EXPECT_EQ(session.Stderr(), "oops\n");

  // The resize comes before Enter, because Enter releases the read and the second stty must see
  // the new size.
  session.Resize(100, 30);
  session.Press("Enter");
  // Four lines were printed, the echoed Enter ends row 5, so the new size lands on row 6; "oops"
  // took no row as it went to the file.
  EXPECT_TRUE(session.WaitForRow(6, "30 100"));
}

TEST(TmuxSessionE2eTest, SignalsReachTheProgram) {
  TmuxSession session;
  // With exec the pane's own process is sleep, so the signal ends it directly. Its 30 seconds
  // outlast the 10-second default wait, so sleep running out cannot pass for the signal.
  ASSERT_TRUE(session.StartCommand({"/bin/sh", "-c", "exec sleep 30"}));
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().signal, SIGTERM);
}

TEST(TmuxSessionE2eTest, AFailedWaitShowsTheScreen) {
  TmuxSession session;
  ASSERT_TRUE(session.StartCommand({"/bin/sh", "-c", "echo something else; read x"}));
  // The text must be on the screen before the short wait starts, or its failure message could show
  // an empty screen.
  ASSERT_TRUE(session.WaitFor("something"));
  ::testing::AssertionResult result = session.WaitFor("NOT THERE", std::chrono::milliseconds(100));
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("  1 |something else"), std::string::npos) << result.message();
}

TEST(TmuxSessionE2eTest, AProgramThatIsNotBuiltIsAClearFailure) {
  TmuxSession session;
  ::testing::AssertionResult result = session.Start("no-such-program");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("no-such-program"), std::string::npos) << result.message();
  EXPECT_FALSE(session.Running());
}

// The session lives inside the expected-failure block because its end is what raises the failure.
// The script takes the log path from ASAN_OPTIONS by dropping "log_path=" and all from the first
// colon on, then adds its pid.
TEST(TmuxSessionE2eTest, ASanitizerReportOfAProgramFailsTheTest) {
  // The command writes a report where a sanitizer would, in the log its options name.
  EXPECT_NONFATAL_FAILURE(
      {
        TmuxSession session;
        ASSERT_TRUE(session.StartCommand({"/bin/sh", "-c",
                                          "log=${ASAN_OPTIONS#log_path=}; log=${log%%:*}; "
                                          "echo 'ERROR: LeakSanitizer: detected memory leaks' >\"$log.$$\"; read x"}));
        ASSERT_TRUE(
            session.WaitUntil([&](const std::string&) { return !session.SanitizerReports().empty(); }, "a report"));
      },
      "LeakSanitizer: detected memory leaks");
  // This session is outside that block, so a failure raised at its end would fail the test.
  TmuxSession clean;
  ASSERT_TRUE(clean.StartCommand({"/bin/sh", "-c", "exit 0"}));
  ASSERT_TRUE(clean.WaitForExit());
  EXPECT_EQ(clean.SanitizerReports(), "");
}

}  // namespace
}  // namespace labels::e2e
