// The menu in a real terminal: what it does when drive B is missing and when it is told to end.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/ui/dialogue.h"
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

// The menu's wait for a key ends by itself as each second begins, so the clock it shows moves
// on while nobody types: three seconds read off the real terminal, each the one after.
TEST(LabelsE2eTest, TheClockMovesOnWhileTheMenuWaits) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  auto seconds_shown = [&] {
    const std::string time = session.Row(1).substr(kBannerTimeColumn - 1, 8);  // HH:MM:SS
    return std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 + std::stoi(time.substr(6, 2));
  };
  int shown = seconds_shown();
  for (int tick = 0; tick < 3; ++tick) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int now = shown;
    while (now == shown && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      now = seconds_shown();
    }
    // A loaded machine may read the screen only after the clock has moved twice.
    int step = (now - shown + 86400) % 86400;
    ASSERT_TRUE(step == 1 || step == 2) << "tick " << tick << ": " << shown << " then " << now;
    shown = now;
  }
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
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
