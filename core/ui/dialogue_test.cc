/*
 * Plays scripted keys into a fake console, calls one of the dialogue functions and then checks the
 * answer, the rows on the screen, the cursor and the number of beeps. Keys are queued before the
 * call that reads them, and those a call leaves over serve the next one. The banner and drive
 * listing tests use a whole test platform, whose clock and drives are set up by hand.
 */
#include "core/ui/dialogue.h"

#include <gtest/gtest.h>

#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeConsole;
using testing::TestPlatform;

TEST(DialogueTest, PromptFormsAndWhereTheCursorEndsUp) {
  // The prompt starts at row 3, column 1. "NAME? " and "ab" fill 8 columns, so a cursor that stays
  // is at 9; the plain "NAMEab" leaves it at 7. Moving on gives row 4, column 1 in either form.
  struct Case {
    PromptForm form;
    AfterAnswer after;
    std::string row;
    int cursor_row;
    int cursor_column;
  } cases[] = {
      {PromptForm::kQuestion, AfterAnswer::kNextLine, "NAME? ab", 4, 1},
      {PromptForm::kPlain, AfterAnswer::kNextLine, "NAMEab", 4, 1},
      {PromptForm::kQuestion, AfterAnswer::kStayOnLine, "NAME? ab", 3, 9},
      {PromptForm::kPlain, AfterAnswer::kStayOnLine, "NAMEab", 3, 7},
  };
  for (const Case& c : cases) {
    FakeConsole console;
    console.Locate(3, 1);
    console.Keys("ab<Enter>");
    EXPECT_EQ(AskLine(console, "NAME", c.form, c.after), "ab");
    EXPECT_EQ(console.Row(3), c.row);
    EXPECT_EQ(console.CursorRow(), c.cursor_row) << c.row;
    EXPECT_EQ(console.CursorColumn(), c.cursor_column) << c.row;
  }
}

TEST(DialogueTest, TheThreeAnswerKinds) {
  FakeConsole console;
  // Keys for four answers in a row, one up to each Enter. The same "  y  " is typed twice to show
  // that AskLine keeps the blanks and AskText trims them.
  console.Keys("  y  <Enter>  y  <Enter><Enter> 12 <Enter>");
  EXPECT_EQ(AskLine(console, "", PromptForm::kPlain), "  y  ");
  EXPECT_EQ(AskText(console, "", PromptForm::kPlain), "y");
  EXPECT_EQ(AskNumber(console, "N", PromptForm::kQuestion), 0);  // Enter alone
  // AskNumber passes the answer on untrimmed, so this also shows that blanks around a number are
  // accepted.
  EXPECT_EQ(AskNumber(console, "N", PromptForm::kQuestion), 12);
}

TEST(DialogueTest, ANumberPromptAsksAgainUntilItGetsANumber) {
  FakeConsole console;
  // "12AB" is refused as a whole and not read as 12. The refused answer stays on its row, with the
  // message and the new prompt below it.
  console.Keys("12AB<Enter>7<Enter>");
  EXPECT_EQ(AskNumber(console, "START", PromptForm::kQuestion), 7);
  EXPECT_EQ(console.Row(1), "START? 12AB");
  EXPECT_EQ(console.Row(2), "NOT A NUMBER, TYPE IT AGAIN");
  EXPECT_EQ(console.Row(3), "START? 7");
}

TEST(DialogueTest, BackspaceAndEscapeTakeBackTypedKeys) {
  FakeConsole console;
  // The Backspace removes "c" and "d" takes its place. The arrow is an extended key and Tab is a
  // control code, so neither adds anything.
  console.Keys("abc<BS>d<Left><Tab>");
  console.Keys("<Enter>");
  EXPECT_EQ(AskLine(console, ">", PromptForm::kPlain, AfterAnswer::kStayOnLine), "abd");
  EXPECT_EQ(console.Row(1), ">abd");

  // Escape clears "xyz" but the entry goes on. The first Backspace removes "q" and the second
  // finds an empty answer, where it must not eat into the prompt.
  console.Keys("xyz<Esc>q<BS><BS>");
  console.Keys("ok<Enter>");
  // The first answer stayed on its line, so this prompt begins right after it on row 1.
  EXPECT_EQ(AskLine(console, " >", PromptForm::kPlain), "ok");
  EXPECT_EQ(console.Row(1), ">abd >ok");
}

TEST(DialogueTest, BackspaceFollowsAnAnswerThatWrappedAndScrolled) {
  FakeConsole console;
  console.Locate(24, 70);
  console.Keys(std::string(15, 'x'));  // wraps past column 80 and scrolls row 24 up
  // The first 11 bytes fill columns 70 to 80; the twelfth scrolls them to row 23, and the last
  // four stand on row 24. Six Backspaces clear those four and then columns 80 and 79 of row 23,
  // leaving nine.
  for (int i = 0; i < 6; ++i) console.Keys("<BS>");
  console.Keys("<Enter>");
  EXPECT_EQ(EnterLine(console, AfterAnswer::kStayOnLine), std::string(9, 'x'));
  EXPECT_EQ(console.Row(23), std::string(69, ' ') + std::string(9, 'x'));
  // Empty because the wrapped bytes were blanked where they stood, not just dropped from the
  // answer.
  EXPECT_EQ(console.Row(24), "");
  EXPECT_EQ(console.CursorRow(), 23);
  EXPECT_EQ(console.CursorColumn(), 79);
}

TEST(DialogueTest, AnswersStopAt255Characters) {
  FakeConsole console;
  console.Keys(std::string(300, 'A') + "<Enter>");
  EXPECT_EQ(AskLine(console, "", PromptForm::kPlain), std::string(kMaxAnswerLength, 'A'));
  // One beep for each key past the limit: 300 - 255 = 45.
  EXPECT_EQ(console.beeps_, 45);
}

// Every line typed at a prompt takes a letter the code page lacks as its transliteration,
// each of its bytes a character of the answer, as the entry form does.
TEST(DialogueTest, LettersTheCodePageLacksAreTypedAsTheirTransliteration) {
  FakeConsole console;
  console.Keys("\x92");                           // Æ, which the code page has
  // Pushed as a key of its own, since a letter outside the code page has no byte to put in the
  // string given to Keys.
  console.script_.push_back(Lacking(U'\u00D8'));  // Ø: O
  console.Keys("\x8f CLUB ");
  console.script_.push_back(Lacking(U'\u0153'));  // œ: oe
  console.script_.push_back(Lacking(U'\u0416'));  // Ж: none, a beep
  // Takes back just the "e" of "oe", so the answer ends in "o".
  console.Keys("<BS><Enter>");
  EXPECT_EQ(AskLine(console, ">", PromptForm::kPlain), "\x92O\x8f CLUB o");
  EXPECT_EQ(console.beeps_, 1);
  EXPECT_EQ(console.Row(1), ">\x92O\x8f CLUB o");

  // A transliteration that would go past the room is refused whole.
  console.Locate(3, 76);  // room for 4
  // The prompt takes column 76 and leaves 77 to 80. After "ab" the three bytes of "EUR" would make
  // 5, so they are refused, while "oe" makes exactly 4.
  console.Keys("ab");
  console.script_.push_back(Lacking(U'\u20AC'));  // €: EUR, one column too many
  console.script_.push_back(Lacking(U'\u0153'));
  console.Keys("<Enter>");
  EXPECT_EQ(AskTextOnRow(console, ">", PromptForm::kPlain), "aboe");
  // The count runs on from the first half: one beep there and one for the refused "EUR".
  EXPECT_EQ(console.beeps_, 2);
}

TEST(DialogueTest, OnlyYAloneIsYes) {
  for (const char* yes : {"Y", "y"}) EXPECT_TRUE(IsYes(yes)) << yes;
  // Blanks around the letter count as no, because IsYes does not trim; an answer read with AskText
  // has lost them already.
  for (const char* no : {"", " y", "y ", "YES", "N", "n", "yy"}) EXPECT_FALSE(IsYes(no)) << '"' << no << '"';
}

TEST(DialogueTest, AnyKeyWaitWritesItsLineAndDiscardsTheKey) {
  FakeConsole console;
  // Runs when the script reaches it, ahead of the first key, and so proves that the text is on the
  // screen before the wait ends.
  console.Then([&] { EXPECT_EQ(console.screen().RowText(1).substr(0, 27), "ENTER ANY KEY TO CONTINUE  "); });
  // F1 is an extended key, which line entry ignores but which is enough to end this wait.
  console.Keys("<F1>z<Enter>");
  WaitAnyKey(console, "ENTER ANY KEY TO CONTINUE ");
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.Row(2), "");
  EXPECT_EQ(EnterLine(console), "z");  // the key after the one that was discarded
}

TEST(DialogueTest, StartScreenIsYellowOnBlueWithARedBorder) {
  FakeConsole console;
  // Gives the clear something to remove, as the check of cell (1, 1) needs.
  console.Write("old");
  StartScreen(console);
  EXPECT_EQ(console.screen().At(1, 1), (Cell{' ', kYellow, kBlue}));
  // Row 25 lies below the rows that scroll and must be cleared and coloured as well.
  EXPECT_EQ(console.screen().At(25, 80), (Cell{' ', kYellow, kBlue}));
  EXPECT_EQ(console.screen().Border(), kRed);
}

TEST(DialogueTest, BannerColumns) {
  TestPlatform t;
  t.clock.date_ = "01-02-2027";
  // Single digits throughout, to show that the time is padded to its full 8 characters.
  t.clock.seconds_ = 9 * 3600 + 8 * 60 + 7;
  std::string banner = BannerLine(t.clock, "       L A B E L S  I N P U T       ");
  // Stops the test here if the length is wrong, because substr throws when it starts past the end
  // of the string.
  ASSERT_EQ(banner.size(), 80u);
  EXPECT_EQ(banner.substr(0, 13), "ZELTRAMONIX  ");
  EXPECT_EQ(banner.substr(13, 10), "01-02-2027");
  EXPECT_EQ(banner.substr(23, 36), "       L A B E L S  I N P U T       ");
  EXPECT_EQ(banner.substr(59, 8), "09:08:07");  // columns 60-67
  EXPECT_EQ(banner.substr(67, 2), "  ");
  EXPECT_EQ(banner.substr(69), "ZELTRAMONIX");  // ends at column 80

  ShowBanner(t.console, t.clock, "       L A B E L S  P R I N T       ");
  // The last letter stands in column 80, so the row is exactly full. The line end after it must
  // move down one row, not two.
  EXPECT_EQ(t.console.screen().At(1, 80), (Cell{'X', kYellow, kBlack}));
  EXPECT_EQ(t.console.CursorRow(), 2);
  EXPECT_EQ(t.console.CursorColumn(), 1);
}

TEST(DialogueTest, TimeRefreshPutsCursorAndColoursBack) {
  TestPlatform t;
  // The title is blank but still 36 characters long, which keeps the time at column 60.
  ShowBanner(t.console, t.clock, std::string(36, ' '));
  // Colours and a position unlike the banner's, so that a refresh that failed to restore them
  // would show.
  t.console.SetColours(kBrightWhite, kBlue);
  t.console.Locate(12, 34);
  // 61 seconds change both the minutes and the seconds, so a rewrite of part of the time would not
  // pass.
  t.clock.seconds_ += 61;
  RefreshTime(t.console, t.clock);
  const Screen& screen = t.console.screen();
  EXPECT_EQ(screen.RowText(1).substr(59, 8), "10:31:01");
  EXPECT_EQ(screen.At(1, 60), (Cell{'1', kYellow, kBlack}));
  EXPECT_EQ(screen.RowText(1).substr(67), "  ZELTRAMONIX");
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 34);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.Foreground(), kBrightWhite);
  EXPECT_EQ(screen.Background(), kBlue);
}

TEST(DialogueTest, DriveListingShowsNamesAndSizesFourToALine) {
  TestPlatform t;
  // Five files fill one line and start a second. They are written out of order, while the listing
  // expected below is sorted by name.
  for (const char* name : {"B:LAB.000", "B:LAB.001", "B:000", "B:SRTLAB.KEY", "B:X"}) t.drives.WriteAll(name, "12345");
  // The drive is given in lower case and still finds the files stored under "B:".
  ShowDriveListing(t.console, t.drives, 'b');
  // Each entry is 20 columns wide: the name padded to 12, the size set right in 7 and a blank.
  // Four fill the row, and the fifth follows on row 2 with no empty row between.
  EXPECT_EQ(t.console.Row(1), "000               5 LAB.000           5 LAB.001           5 SRTLAB.KEY        5");
  EXPECT_EQ(t.console.Row(2), "X                 5");
  // Checks the wording and the blank before it but not the amount of free space.
  EXPECT_TRUE(t.console.Row(3).ends_with(" BYTES FREE")) << t.console.Row(3);
  EXPECT_EQ(t.console.CursorRow(), 4);

  // A second platform with no files, so that the drive is there to list but has no entries.
  TestPlatform empty;
  ShowDriveListing(empty.console, empty.drives, 'B');
  EXPECT_EQ(empty.console.Row(1), " NO FILES");
}

}  // namespace
}  // namespace labels
