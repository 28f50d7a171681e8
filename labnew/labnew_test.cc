/*
 * Drives the whole labnew dialogue on a fake platform. Each test queues keys, and sometimes checks
 * to be run between them, before it calls RunLabnew; afterwards it looks at the drive's contents,
 * its log of operations and the program launched. The cases cover the screen layout, accepted and
 * refused names, existing files and the repeat question.
 */
#include "labnew/labnew.h"

#include <gtest/gtest.h>

#include "core/ports/failure.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::TestPlatform;

// The rows of one pass up to the file name prompt, without trailing blanks.
const std::vector<std::string> kFirstScreen = {
    "ENTER THE LABEL FILE DISKETTE IN DRIVE B",
    "",
    "ENTER ANY KEY TO CONTINUE",
    "",
};
// Follows kFirstScreen directly: that takes rows 1 to 4, these nine rows 5 to 13, and the name
// prompt comes on row 14.
const std::vector<std::string> kNameScreen = {
    " CHOOSE A LABEL FILE NAME IN THIS FORMAT===> LAB.NNN",
    "",
    " WHERE NNN IS 000 THRU 011",
    "",
    " EXAMPLES: LAB.000",
    "           LAB.001",
    "           LAB.002",
    " ETC. THRU LAB.011",
    "",
};

// Rows are counted from 1 as on the screen, so rows[0] is compared with first_row itself.
void ExpectRows(const testing::FakeConsole& console, int first_row, const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(console.Row(first_row + static_cast<int>(i)), rows[i]) << "row " << first_row + i;
  }
}

// Answers one pass: any key, the name, then the closing question.
void ScriptPass(TestPlatform& t, const std::string& name, const std::string& again) {
  // The leading "x" is the key that WaitForKey takes. Without it the first letter of the name
  // would be used up there.
  t.console.Keys("x" + name + "<Enter>" + again + "<Enter>");
}

TEST(LabnewTest, ShowsTheWholeDialogueAndCreatesAnEmptyFile) {
  TestPlatform t;
  // The whole script has to be queued before RunLabnew is called below. Each Then looks at the
  // screen as it stands once the keys before it are used up and the program waits for more.
  t.console
      .Then([&] {
        const Screen& screen = t.console.screen();
        EXPECT_EQ(screen.Border(), kRed);
        EXPECT_EQ(screen.At(25, 80), (Cell{' ', kYellow, kBlue}));
        // RowText keeps trailing blanks, so 41 characters include the blank the program writes
        // after the "B"; Row, used by ExpectRows, drops them.
        EXPECT_EQ(screen.RowText(1).substr(0, 41), "ENTER THE LABEL FILE DISKETTE IN DRIVE B ");
        EXPECT_EQ(screen.RowText(3).substr(0, 26), "ENTER ANY KEY TO CONTINUE ");
        ExpectRows(t.console, 1, kFirstScreen);
        EXPECT_EQ(t.console.Row(5), "");  // nothing more until the key
        EXPECT_EQ(screen.CursorRow(), 5);
      })
      .Keys("q")
      .Then([&] {
        ExpectRows(t.console, 5, kNameScreen);
        EXPECT_EQ(t.console.Row(14), "ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED");
        // The prompt is 50 characters long with its closing blank, so the answer starts in column
        // 51.
        EXPECT_EQ(t.console.CursorColumn(), 51);
      })
      .Keys("LAB.000<Enter>")
      .Then([&] {
        EXPECT_EQ(t.console.Row(14), "ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED LAB.000");
        EXPECT_EQ(t.console.screen().RowText(15).substr(0, 2), "  ");
        EXPECT_EQ(t.console.Row(16), "LAB.000           0");
        EXPECT_TRUE(t.console.Row(17).ends_with(" BYTES FREE")) << t.console.Row(17);
        EXPECT_EQ(t.console.Row(18), "");
        // The question mark is not in the program's text; the kQuestion form of the prompt adds
        // it.
        EXPECT_EQ(t.console.Row(19), "DO YOU WANT TO DO ANOTHER Y OR N ?");
        // The listing was made while the new file was open; it is closed before the question.
        EXPECT_EQ(t.drives.log_.back(), "close B:LAB.000");
      })
      .Keys("N<Enter>");

  EXPECT_EQ(RunLabnew(t.platform, {}), 0);

  EXPECT_EQ(t.launcher.program_, "LABELS");
  EXPECT_TRUE(t.launcher.args_.empty());
  ASSERT_TRUE(t.drives.Exists("B:LAB.000"));
  EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), "");
  EXPECT_FALSE(t.drives.Exists("B:000"));  // no counter file beside it
}

// The screen speaks of 000 to 011, but the program does not hold names to it: "LAB.012" and
// "MYLIST" are created as well.
TEST(LabnewTest, CreatesAnyLegalNameInUpperCase) {
  for (std::string typed : {"LAB.012", "lab.003", "  LAB.004  ", "MYLIST"}) {
    TestPlatform t;
    ScriptPass(t, typed, "n");
    RunLabnew(t.platform, {});
    // Works out the expected name apart from the program: outer blanks go and letters are raised,
    // so "  LAB.004  " is looked for as "LAB.004".
    std::string trimmed = typed.substr(typed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    for (char& c : trimmed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(t.drives.Exists("B:" + trimmed)) << typed;
    EXPECT_EQ(t.launcher.program_, "LABELS");
  }
}

TEST(LabnewTest, LeavesAnExistingFileByteForByte) {
  TestPlatform t;
  // Two records of 169 bytes and the seven letters of "partial" make 345 bytes, the size expected
  // in the listing below. The incomplete end shows that nothing is cut or filled up.
  std::string records = std::string(169, 'a') + std::string(169, 'b') + "partial";
  t.drives.WriteAll("B:LAB.001", records);
  // The length is given because the second byte is zero; without it the string would end after one
  // byte.
  t.drives.WriteAll("B:001", std::string("\x03\x00", 2));
  ScriptPass(t, "LAB.001", "n");
  t.console.Then([] {});

  RunLabnew(t.platform, {});

  EXPECT_EQ(t.drives.ReadAll("B:LAB.001"), records);
  EXPECT_EQ(t.drives.ReadAll("B:001"), std::string("\x03\x00", 2));
  // Equal contents alone would not reveal a rewrite with the same bytes, so the log is searched
  // for writes too.
  for (const std::string& line : t.drives.log_) EXPECT_FALSE(line.starts_with("write")) << line;
  bool listed = false;
  for (int row = 1; row <= Screen::kTextRows; ++row) {
    // The counter file, 2 bytes, and the label file, 345 bytes, share one row of the listing. The
    // row's number is left open, so every row is tried.
    listed |= t.console.Row(row).starts_with("001               2 LAB.001         345");
  }
  EXPECT_TRUE(listed) << t.console.screen().ToString();
}

TEST(LabnewTest, RefusedNamesEndTheProgramWithoutStartingTheMenu) {
  struct Case {
    std::string typed;
    FailureKind kind;
  } cases[] = {
      {"B:LAB.000", FailureKind::kBadFileName},  // opens B:B:LAB.000
      {"", FailureKind::kBadFileName},
      {"../LAB.000", FailureKind::kBadFileName},
      {"LAB.0000", FailureKind::kBadFileName},
      {std::string(300, 'A'), FailureKind::kBadFileName},  // the answer stops at 255
      {"LAB\xe9.000", FailureKind::kBadFileName},
      {"LAB/000", FailureKind::kBadFileName},
      {"A:LAB.000", FailureKind::kBadFileName},
      {"LAB.*", FailureKind::kBadFileName},
      {"LAB.00?", FailureKind::kBadFileName},
      {"..", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    TestPlatform t;
    ScriptPass(t, c.typed, "n");
    try {
      RunLabnew(t.platform, {});
      // Reached only if the name was accepted; a refusal leaves RunLabnew as a Failure, whose kind
      // is then compared.
      ADD_FAILURE() << "no failure for " << c.typed;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << c.typed;
    }
    EXPECT_FALSE(t.launcher.started()) << c.typed;
    // A refused name must leave no file behind, under that name or another.
    EXPECT_TRUE(t.drives.List('B').entries.empty()) << c.typed;
  }
}

TEST(LabnewTest, ControlKeysTypedIntoTheNameAreNotPartOfIt) {
  TestPlatform t;
  // The name holds zero bytes, so its length of 10 is passed explicitly. The literal is split
  // after \x07 because a hex escape would take the digits "01" into itself. Without the three
  // control characters, "LAB.001" remains.
  ScriptPass(t,
             std::string("LAB\0.0\x07"
                         "01\0",
                         10),
             "n");
  RunLabnew(t.platform, {});
  ASSERT_EQ(t.drives.List('B').entries.size(), 1u);
  EXPECT_EQ(t.drives.List('B').entries[0].name, "LAB.001");
}

TEST(LabnewTest, YesRunsTheDialogueAgainOnAClearedScreen) {
  TestPlatform t;
  t.console.Keys("xLAB.000<Enter>y<Enter>");
  // Runs at the start of the second pass, when the "y" has been read and no key pressed yet. Rows
  // 5 to 25 being empty proves that the first pass was cleared away.
  t.console.Then([&] {
    EXPECT_EQ(t.console.screen().Background(), kBlue);
    ExpectRows(t.console, 1, kFirstScreen);
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(t.console.Row(row), "") << row;
    EXPECT_EQ(t.console.screen().At(20, 1), (Cell{' ', kYellow, kBlue}));
    EXPECT_FALSE(t.launcher.started());
  });
  ScriptPass(t, "LAB.001", "N");

  RunLabnew(t.platform, {});

  EXPECT_TRUE(t.drives.Exists("B:LAB.000"));
  EXPECT_TRUE(t.drives.Exists("B:LAB.001"));
  // Two passes, but one start of the menu: it comes after the loop, not in each pass.
  EXPECT_EQ(t.launcher.starts_, 1);
}

TEST(LabnewTest, OnlyYAloneAsksAgain) {
  // Neither a longer word beginning with Y nor an empty answer repeats the pass.
  for (std::string answer : {"YES", "N", "", "yy"}) {
    TestPlatform t;
    ScriptPass(t, "LAB.000", answer);
    RunLabnew(t.platform, {});
    EXPECT_EQ(t.launcher.program_, "LABELS") << answer;
  }
}

}  // namespace
}  // namespace labels
