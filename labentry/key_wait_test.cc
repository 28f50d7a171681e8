/*
 * Drives KeyWait with scripted keys and a fake clock. The tests cover the clock and cursor repair
 * of an empty poll, the lack of screen changes while nothing differs, and the toggle keys, which a
 * wait handles without returning them.
 */
#include "labentry/key_wait.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

using testing::FakeClock;
using testing::FakeConsole;

using testing::CountingConsole;
struct WaitRig {
  WaitRig() {
    console.SetColours(kYellow, kBlack);
    console.Locate(1, 60);
    // The banner time stands ready, so a wait writes it anew just when the clock differs.
    console.Write("10:30:00");
    console.Locate(6, 25);
  }
  CountingConsole console;
  FakeClock clock;
  EntryToggles toggles;
  KeyWait keys{console, clock, toggles};
};

TEST(KeyWaitTest, EntryWaitRefreshesTheClockAndPutsTheCursorBack) {
  WaitRig rig;
  // 39909 seconds after midnight, which is 11:05:09, unlike the 10:30:00 on the screen.
  rig.clock.seconds_ = 11 * 3600 + 5 * 60 + 9;
  rig.console.ShowCursor(false);
  rig.console.Keys("A");
  EXPECT_EQ(rig.keys.ForEntry(6, 25), Plain('A'));
  const Screen& screen = rig.console.screen();
  EXPECT_EQ(screen.RowText(1).substr(59, 8), "11:05:09");
  EXPECT_EQ(screen.At(1, 60).fg, kYellow);
  EXPECT_EQ(screen.At(1, 60).bg, kBlack);
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 25);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorStart(), kEntryCursorStart);
  EXPECT_EQ(screen.CursorEnd(), kEntryCursorEnd);
  EXPECT_EQ(screen.Foreground(), kYellow);
}

TEST(KeyWaitTest, IdlePollsChangeNothingWhileTheTimeStands) {
  WaitRig rig;
  // Shape and visibility already match, so the waits have nothing to put right and the count must
  // stay 0.
  rig.console.SetCursorShape(kEntryCursorStart, kEntryCursorEnd);
  rig.console.ShowCursor(true);
  rig.console.changes_ = 0;
  rig.console.Keys("AB");  // each comes after an empty poll
  EXPECT_EQ(rig.keys.ForEntry(6, 25), Plain('A'));
  EXPECT_EQ(rig.keys.ForRequest(6, 25), Plain('B'));
  EXPECT_GE(rig.console.empty_polls_, 2);
  EXPECT_EQ(rig.console.changes_, 0);
}

TEST(KeyWaitTest, ToggleHandlerLeavesTheCursorAsItWas) {
  WaitRig rig;
  rig.console.ShowCursor(false);
  // Colours other than yellow on black show that Flip sets those itself and does not restore the
  // earlier ones.
  rig.console.SetColours(kRed, kGreen);
  rig.toggles.Flip(rig.console, Toggle::kSameCityStateZip);
  const Screen& screen = rig.console.screen();
  // Offset 34 is column 35, so the label fills columns 35 to 53.
  EXPECT_EQ(screen.RowText(25).substr(34, 19), "SAME CITY STATE ZIP");
  EXPECT_EQ(screen.At(25, 35).fg, kBrightWhite);
  EXPECT_EQ(screen.At(25, 53).fg, kBrightWhite);
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 25);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.Foreground(), kYellow);
  EXPECT_EQ(screen.Background(), kBlack);
}

TEST(KeyWaitTest, FunctionKeysOneToFourFlipTogglesAndAreNotPassedOn) {
  WaitRig rig;
  rig.console.ShowCursor(false);
  const Key f5 = Extended(kKeyF1 + 4);
  // F1 goes on and off again and F4 goes on: three beeps, and F5 is the first key returned.
  rig.console.Keys("<F1><F4><F1><F5>Z");
  EXPECT_EQ(rig.keys.ForEntry(6, 25), f5);  // F5 is an ordinary extended key
  EXPECT_EQ(rig.console.beeps_, 3);
  EXPECT_FALSE(rig.toggles.on(Toggle::kSameAdd1));
  EXPECT_TRUE(rig.toggles.on(Toggle::kCapturePhone));
  const Screen& screen = rig.console.screen();
  EXPECT_EQ(screen.RowText(25).substr(59, 14), "CAPTURE PHONE#");
  EXPECT_EQ(screen.At(25, 60).fg, kBrightWhite);
  EXPECT_EQ(screen.At(25, 73).fg, kBrightWhite);
  EXPECT_EQ(screen.At(25, 60).bg, kBlue);
  EXPECT_EQ(screen.At(25, 5).fg, kGrey);
  EXPECT_EQ(screen.RowText(25).substr(4, 9), "SAME ADD1");
  EXPECT_EQ(screen.Foreground(), kYellow);
  EXPECT_EQ(screen.Background(), kBlack);
  // Z was left in the script when F5 ended the first wait.
  EXPECT_EQ(rig.keys.ForEntry(6, 25), Plain('Z'));
}

}  // namespace
}  // namespace labels
