// The menu in a real terminal: what it does when drive B is missing and when it is told to end.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

TEST(LabelsE2eTest, AMissingDriveIsReportedAndTheMenuStays) {
  testing::TempDir outside;
  SessionOptions options;
  options.environment["LABELS_DRIVE_B"] = outside.path() + "/diskette";
  TmuxSession session(options);
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("e");
  ASSERT_TRUE(session.WaitForRow(23, "                DRIVE B CANNOT BE READ: DRIVE NOT READY (ERROR 71)"));
  EXPECT_EQ(session.CellAt(23, 17).fg, 15);
  EXPECT_TRUE(session.Running());
  EXPECT_FALSE(std::filesystem::exists(outside.path() + "/diskette"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
}

TEST(LabelsE2eTest, TermEndsTheMenuWithItsCode) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 90);
  EXPECT_EQ(session.Stderr(), "labels: terminal: interrupted (signal TERM) (error 90)\n");
}

}  // namespace
}  // namespace labels::e2e
