// labnew and the menu in a real terminal: a list is made from the menu, and bad answers end
// labnew with a clear line and nothing changed on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// Colours in the numbering of the PC's text screen, where blue is 1 and yellow 14; the cells read
// from the terminal are compared in these numbers.
constexpr int kYellow = 14, kBlue = 1, kBlack = 0, kBrightWhite = 15;

// Screen rows 1 to 14 at the name prompt, without trailing blanks. The prompt is the last entry,
// so the cursor is expected on row 14.
const char* const kNameScreen[] = {
    "ENTER THE LABEL FILE DISKETTE IN DRIVE B",
    "",
    "ENTER ANY KEY TO CONTINUE",
    "",
    " CHOOSE A LABEL FILE NAME IN THIS FORMAT===> LAB.NNN",
    "",
    " WHERE NNN IS 000 THRU 011",
    "",
    " EXAMPLES: LAB.000",
    "           LAB.001",
    "           LAB.002",
    " ETC. THRU LAB.011",
    "",
    "ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED",
};

::testing::AssertionResult ColoursAre(TerminalCell cell, int fg, int bg) {
  // An AssertionResult instead of a bool lets a failed check print the character and both colour
  // pairs.
  if (cell.fg == fg && cell.bg == bg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << cell.glyph << "' is " << cell.fg << " on " << cell.bg << ", not " << fg
                                       << " on " << bg;
}

// One session goes from the menu to labnew, back, into labentry's list choice and out again, so
// each program must hand the screen back in a state the next can use.
TEST(LabnewE2eTest, TheMenuStartsLabnewALabelFileIsMadeAndTheMenuComesBack) {
  TmuxSession session;
  // Started from a shell, so the pane is still there after the menu ends and the terminal can be
  // looked at then.
  ASSERT_TRUE(session.StartFromShell("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE"));
  // Rows and columns count from 1, so (25, 80) is the bottom right corner. The banner row is on
  // black, the rest on blue.
  EXPECT_TRUE(ColoursAre(session.CellAt(1, 1), kYellow, kBlack));
  EXPECT_EQ(session.Row(1).substr(23, 36), "        L A B E L S  M E N U        ");
  // Choice n stands on row n + 4, so row 5 is choice 1: column 17 holds its number and column 24
  // the start of its text.
  EXPECT_TRUE(ColoursAre(session.CellAt(5, 17), kBrightWhite, kBlue));
  EXPECT_TRUE(ColoursAre(session.CellAt(5, 24), kYellow, kBlue));
  EXPECT_TRUE(ColoursAre(session.CellAt(25, 80), kYellow, kBlue));
  EXPECT_EQ(session.Row(9), "                5  N   CREATE A NEW LABEL FILE");

  session.Type("5");
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  EXPECT_TRUE(ColoursAre(session.CellAt(1, 1), kYellow, kBlue));  // no banner
  EXPECT_TRUE(ColoursAre(session.CellAt(25, 80), kYellow, kBlue));
  session.Press("F1");  // any key, an extended one too
  ASSERT_TRUE(session.WaitFor("ENTER THE NEW LABEL FILE NAME"));
  std::string screen = session.Screen();
  std::string expected;
  for (const char* row : kNameScreen) expected += std::string(row) + "\n";
  // The comparison stops after the 14 expected rows; what is below them is not checked.
  EXPECT_EQ(screen.substr(0, expected.size()), expected);
  EXPECT_EQ(session.CursorRow(), 14);
  // The prompt is 49 characters long and a blank follows it, so the answer starts in column 51.
  EXPECT_EQ(session.CursorColumn(), 51);

  // Typed in lower case: the prompt keeps it as typed, but the file made and listed is LAB.000.
  session.Type("lab.000");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO DO ANOTHER Y OR N ?"));
  EXPECT_EQ(session.Row(14), "ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED lab.000");
  EXPECT_EQ(session.Row(16), "LAB.000           0");
  // The free space depends on the machine, so just the wording is checked.
  EXPECT_NE(session.Row(17).find(" BYTES FREE"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Row(19), "DO YOU WANT TO DO ANOTHER Y OR N ?");

  session.Type("N");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  ASSERT_TRUE(session.Exists("B:LAB.000"));
  // A new list is an empty file, and labnew makes no counter file; the choice screen below reports
  // both facts.
  EXPECT_EQ(std::filesystem::file_size(session.HostPath("B:LAB.000")), 0u);
  EXPECT_FALSE(session.Exists("B:000"));

  // The new list is offered to labentry.
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("CHOOSE THE LABEL FILE TO ENTER"));
  EXPECT_EQ(session.Row(6), "           A   LAB.000    0 RECORDS   NO COUNTER FILE YET");
  EXPECT_EQ(session.Row(7), "           B   LAB.001   NOT CREATED");
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  // Ending the suite leaves the terminal as it was: its modes, the main screen, the cursor.
  session.Type("8");
  // The shell prints this line after the menu has ended, with the exit status and the result of
  // comparing the terminal's modes.
  ASSERT_TRUE(session.WaitFor("ENDED 0 TTY SAME"));
  // In tmux, alternate_on 0 means the main screen is showing and cursor_flag 1 that the cursor is
  // visible.
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  // The row above the cursor must have the default background, so no blue is left behind.
  EXPECT_EQ(session.CellAt(session.CursorRow() - 1, 1).bg, kDefaultColour);
  EXPECT_EQ(session.Stderr(), "");
}

TEST(LabnewE2eTest, YesAsksAgainOnAClearedScreen) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("labnew"));
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("ASSUMED"));
  // 012 lies outside the range 000 to 011 that the screen names, yet the file is made.
  session.Type("LAB.012");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ANOTHER Y OR N ?"));
  session.Type("y");
  session.Press("Enter");
  // ENTER ANY KEY could still be there from an earlier screen; waiting for the old question to
  // vanish shows that the clearing has happened.
  ASSERT_TRUE(session.WaitForGone("ANOTHER"));
  // Compares the whole screen: three lines with their line ends and 22 empty rows make 25, so
  // nothing of the first round may remain.
  EXPECT_EQ(session.Screen(), std::string("ENTER THE LABEL FILE DISKETTE IN DRIVE B\n\nENTER ANY KEY TO CONTINUE\n") +
                                  std::string(22, '\n'));
  EXPECT_TRUE(session.Exists("B:LAB.012"));
  EXPECT_TRUE(session.Running());
}

// Runs labnew up to its name prompt, answers with type, and checks that it ended with
// stderr_line and left drive B and the terminal as they were.
void ExpectRefused(const std::function<void(TmuxSession&)>& type, const std::string& stderr_line, int status,
                   SessionOptions options = {}) {
  // type enters the answer alone, since Enter is pressed here. status must match the number in
  // stderr_line, because the shell's closing line is checked for it.
  TmuxSession session(options);
  // An existing list filled with a known byte, so that a refused name which still touched the disk
  // would show.
  session.WriteFile("B:LAB.000", std::string(169, 'r'));
  ASSERT_TRUE(session.StartFromShell("labnew"));
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY"));
  session.Type("k");
  ASSERT_TRUE(session.WaitFor("ASSUMED"));
  type(session);
  session.Press("Enter");

  ASSERT_TRUE(session.WaitFor("ENDED " + std::to_string(status) + " TTY SAME"));
  EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  std::string err = session.Stderr();
  // The message may end there or go on with a detail in brackets, so both endings are accepted.
  EXPECT_TRUE(err.starts_with(stderr_line + "\n") || err.starts_with(stderr_line + " (")) << err;
  // An escape byte here would mean that screen control had leaked into the error text.
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session.home() + "/B")) {
    names.push_back(entry.path().filename().string());
  }
  // Compares the whole folder, so a stray new file fails the test as much as a missing list does.
  EXPECT_EQ(names, std::vector<std::string>{"LAB.000"});
  EXPECT_EQ(session.ReadFile("B:LAB.000"), std::string(169, 'r'));
}

TEST(LabnewE2eTest, ANameThatHoldsItsDriveIsRefused) {
  // labnew puts its own B: in front, so the answer becomes B:B:LAB.000 and does not reach the
  // existing LAB.000.
  ExpectRefused([](TmuxSession& s) { s.Type("B:LAB.000"); }, "labnew: B:B:LAB.000: bad file name (error 64)", 64);
}

TEST(LabnewE2eTest, ControlBytesAndBytesBeyondAsciiNeverReachTheTerminal) {
  // Ctrl-A and Ctrl-B are refused by the line entry; the cent sign is the PC's byte 9B, the
  // 8-bit terminal command CSI, which the failure line writes out as text.
  ExpectRefused(
      [](TmuxSession& s) {
        // In the expected line \x9B follows LAB directly, so neither control byte was kept in the
        // name.
        s.Type("LAB");
        s.SendBytes("\x01\x02");
        s.Type("\xc2\xa2.000");
      },
      "labnew: B:LAB\\x9B.000: bad file name (error 64)", 64);
}

TEST(LabnewE2eTest, AnAnswerOf300CharactersIsRefused) {
  // Of the 300 characters the message shows 78: the rest never got into the answer.
  ExpectRefused([](TmuxSession& s) { s.Type(std::string(300, 'A')); },
                "labnew: B:" + std::string(78, 'A') + ": bad file name (error 64)", 64);
}

TEST(LabnewE2eTest, AMissingDriveFolderIsNotReadyAndIsNotMade) {
  // ExpectRefused does not suit this case, as it first writes a list to drive B. Here B points at
  // a folder that does not exist inside a fresh temporary one.
  testing::TempDir outside;
  std::string missing = outside.path() + "/diskette";
  SessionOptions options;
  options.environment["LABELS_DRIVE_B"] = missing;
  TmuxSession session(options);
  ASSERT_TRUE(session.StartFromShell("labnew"));
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY"));
  session.Type("k");
  ASSERT_TRUE(session.WaitFor("ASSUMED"));
  session.Type("LAB.001");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ENDED 71 TTY SAME"));
  EXPECT_TRUE(session.Stderr().starts_with("labnew: B:LAB.001: drive not ready")) << session.Stderr();
  // The failure must not create the folder as a side effect, or the next try would find a drive
  // that is ready.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace labels::e2e
