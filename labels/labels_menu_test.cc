/*
 * Drives the menu on a simulated platform and checks the screen rows, the beeps and the program
 * handed to the launcher. Each test first queues its keys and checks on the console and then runs
 * the menu, so a check queued with Then sees the screen as it stood between the keys before and
 * after it. What the run leaves behind, such as the launcher's arguments or the files on drive B,
 * is checked once the menu has returned.
 */
#include "labels/labels_menu.h"

#include <gtest/gtest.h>

#include "core/ui/dialogue.h"
#include "labels/print_jobs_fixture.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakePrintJobs;
using testing::RunMenu;
using testing::TestPlatform;

// Entry i belongs on screen row 2 + i, so the 18 entries fill rows 2 to 19 and choice 1, entry 3,
// lands on row 5. A row added or taken out moves the ones below it, and the fixed cell positions
// checked in the first test must follow.
const std::vector<std::string> kMenuRows = {
    "",
    "                        MAILING LIST AND ADDRESS LABELS",
    "",
    "                1  E   ENTER LABELS: ADD, FETCH, CHANGE AND DELETE",
    "                2  P   PRINT LABELS",
    "                3  R   PRINT THE MAILING LIST REPORT",
    "                4  S   SORT A LABEL FILE BY ZIP CODE",
    "                5  N   CREATE A NEW LABEL FILE",
    "                6  F   FIND A NAME IN THE LISTS",
    "                7  V   VIEW THE LAST PRINT JOB",
    "                8  X   END THE LABEL SUITE",
    "                   I   IMPORT A FILE INTO A LIST (CSV, VCARD, SPREADSHEET)",
    "                   O   EXPORT A LIST TO A FILE",
    "                   C   CHECK A LIST, AND REPAIR IT",
    "                   D   FIND THE DUPLICATES OR HOUSEHOLDS OF A LIST",
    "                   A   STANDARDIZE THE ADDRESSES OF A LIST",
    "                   M   MAILING PIECES: LABELS, ENVELOPES, HOUSEHOLDS",
    "                   U   SET UP THE PRINTER, SHEET, PAPER AND RETURN ADDRESS",
};

TEST(LabelsMenuTest, ShowsTheMenuInTheSuitesColours) {
  TestPlatform t;
  // These checks have to be queued before the 8, which ends the suite.
  t.console.Then([&] {
    const Screen& screen = t.console.screen();
    EXPECT_EQ(screen.RowText(1), BannerLine(t.clock, kMenuTitle));
    // Offset 23 is column 24. The title is 36 characters wide and so fills columns 24 to 59, right
    // up to the time, which starts at column 60.
    EXPECT_EQ(screen.RowText(1).substr(23, 36), "        L A B E L S  M E N U        ");
    EXPECT_EQ(screen.At(1, 80), (Cell{'X', kYellow, kBlack}));
    for (size_t i = 0; i < kMenuRows.size(); ++i) EXPECT_EQ(t.console.Row(2 + static_cast<int>(i)), kMenuRows[i]);
    EXPECT_EQ(screen.At(5, 17), (Cell{'1', kBrightWhite, kBlue}));
    // Column 24 is the first letter of ENTER in the description; the choice letter of the same row
    // stands in column 20.
    EXPECT_EQ(screen.At(5, 24), (Cell{'E', kYellow, kBlue}));
    EXPECT_EQ(screen.At(25, 1), (Cell{' ', kYellow, kBlue}));
    EXPECT_EQ(screen.Border(), kRed);
    EXPECT_EQ(screen.CursorRow(), 21);
    // The prompt is 16 blanks and 42 characters long and ends in column 58, so the cursor waits
    // one blank after it.
    EXPECT_EQ(screen.CursorColumn(), 60);
  });
  t.console.Keys("8");
  EXPECT_EQ(RunMenu(t), 0);
  EXPECT_FALSE(t.launcher.started());
}

TEST(LabelsMenuTest, StartsTheChosenProgramByDigitOrLetter) {
  struct Case {
    std::string keys;
    std::string program;  // empty: the suite ends
  } cases[] = {
      {"2", "labprint"}, {"p", "labprint"}, {"3", "labreport"}, {"R", "labreport"},
      {"4", "labsort"},  {"s", "labsort"},  {"5", "labnew"},    {"N", "labnew"},
      {"8", ""},         {"x", ""},         {"9Q 5", "labnew"},  // keys that choose nothing beep and are ignored
  };
  // Every case gets its own platform, because the beep count and the launcher's record would
  // otherwise carry over.
  for (const Case& c : cases) {
    TestPlatform t;
    t.console.Keys(c.keys);
    EXPECT_EQ(RunMenu(t), 0) << c.keys;
    EXPECT_EQ(t.launcher.program_, c.program) << c.keys;
    EXPECT_TRUE(t.launcher.args_.empty()) << c.keys;
    // Only the last key of a case chooses something, so each key before it must beep: "9Q 5" is
    // four keys and gives three beeps, a single key gives none.
    EXPECT_EQ(t.console.beeps_, static_cast<int>(c.keys.size()) - 1) << c.keys;
  }
}

TEST(LabelsMenuTest, ExtendedKeysChooseNothing) {
  TestPlatform t;
  // Each extended key must count as one wrong key with one beep, not as two characters; the x then
  // ends the suite.
  t.console.Keys("<F1><Up>x");
  RunMenu(t);
  EXPECT_EQ(t.console.beeps_, 2);
  EXPECT_FALSE(t.launcher.started());
}

// Puts label files in different states on drive B: with records and a counter, empty without a
// counter, and, for LAB.001, not there at all. A record is 169 bytes, so the file sizes below
// stand for 3, 0 and 1 records.
class LabelsEntryChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.drives.WriteAll("B:LAB.000", std::string(3 * 169, ' '));
    // The length is given because the string holds a zero byte, at which a plain literal would
    // end. These two bytes must show as next record number 4.
    t.drives.WriteAll("B:000", std::string("\x04\x00", 2));
    t.drives.WriteAll("B:LAB.003", "");
    t.drives.WriteAll("B:LAB.011", std::string(169, ' '));
    // A counter file padded to 128 bytes must read the same as one of two bytes: here the next
    // number is 2.
    t.drives.WriteAll("B:011", std::string("\x02\x00", 2) + std::string(126, '\0'));
  }
  TestPlatform t;
};

// Letters follow the file numbers from row 6 down, whether a file exists or not: A is LAB.000 on
// row 6, and L, the twelfth letter, is LAB.011 on row 17.
TEST_F(LabelsEntryChoiceTest, ListsTheOfferedFilesAndStartsLabentryOnOne) {
  t.console.Keys("1").Then([&] {
    EXPECT_EQ(t.console.Row(3), "           CHOOSE THE LABEL FILE TO ENTER");
    EXPECT_EQ(t.console.Row(6), "           A   LAB.000    3 RECORDS   NEXT RECORD NUMBER    4");
    EXPECT_EQ(t.console.Row(7), "           B   LAB.001   NOT CREATED");
    EXPECT_EQ(t.console.Row(9), "           D   LAB.003    0 RECORDS   NO COUNTER FILE YET");
    EXPECT_EQ(t.console.Row(17), "           L   LAB.011    1 RECORD    NEXT RECORD NUMBER    2");
    EXPECT_EQ(t.console.Row(20), "           PRESS THE LETTER OF A LABEL FILE, OR ESC TO GO BACK");
    EXPECT_EQ(t.console.screen().At(6, 12), (Cell{'A', kBrightWhite, kBlue}));
  });
  t.console.Keys("d");

  RunMenu(t);

  EXPECT_EQ(t.launcher.program_, "labentry");
  // An empty file without a counter can still be chosen; labentry gets its full name and the
  // program to start afterwards.
  EXPECT_EQ(t.launcher.args_, (std::vector<std::string>{"B:LAB.003", "LABELS"}));
  EXPECT_FALSE(t.drives.Exists("B:003"));  // the menu made no counter file
}

TEST_F(LabelsEntryChoiceTest, AMissingFileIsNotStartedAndEscapeGoesBack) {
  // The missing file leaves the operator on the same screen, with the cursor still on its prompt
  // in row 20.
  t.console.Keys("1b").Then([&] {
    EXPECT_EQ(t.console.Row(22), "           LAB.001 DOES NOT EXIST YET: CREATE IT WITH CHOICE 5");
    EXPECT_EQ(t.console.CursorRow(), 20);
    EXPECT_FALSE(t.launcher.started());
  });
  t.console.Keys("z<Esc>").Then(
      [&] { EXPECT_EQ(t.console.Row(21), "                PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE"); });
  t.console.Keys("1L");

  RunMenu(t);

  // One beep for the missing file and one for z, which is no file's letter; Escape does not beep.
  EXPECT_EQ(t.console.beeps_, 2);
  EXPECT_EQ(t.launcher.args_, (std::vector<std::string>{"B:LAB.011", "LABELS"}));
  EXPECT_FALSE(t.drives.Exists("B:LAB.001"));
  // The five files the fixture wrote, so neither looking at the list nor choosing a missing file
  // created one.
  EXPECT_EQ(t.drives.List('B').entries.size(), 5u);
}

TEST_F(LabelsEntryChoiceTest, ADriveThatCannotBeReadIsReportedOnTheMenu) {
  // Only the first open fails. The first 1 therefore falls back to the menu with the error, and
  // the second 1 reads the drive and can start labentry.
  t.drives.fail_only_ = {testing::FileOp::kOpen};
  t.drives.fail_at_ = 1;
  t.drives.fail_kind_ = FailureKind::kDeviceIo;
  t.console.Keys("1").Then([&] {
    EXPECT_EQ(t.console.Row(23), "                DRIVE B CANNOT BE READ: DEVICE I/O ERROR (ERROR 57)");
    EXPECT_EQ(t.console.Row(21), "                PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE");
  });
  t.console.Keys("1a");

  RunMenu(t);

  EXPECT_EQ(t.launcher.args_, (std::vector<std::string>{"B:LAB.000", "LABELS"}));
}

TEST(LabelsMenuTest, KeepsTheTimeCurrentWhileWaiting) {
  TestPlatform t;
  // 75 seconds is more than a minute, so both the minutes and the seconds on the banner have to
  // change while no key is pressed.
  t.console.Then([&] { t.clock.seconds_ += 75; }).Keys("x");
  t.console.Then([] {});
  RunMenu(t);
  EXPECT_EQ(t.console.screen().RowText(1).substr(59, 8), "10:31:15");
  EXPECT_EQ(t.console.screen().At(1, 60).bg, kBlack);
}

TEST(LabelsMenuTest, ShowsWhereTheLastJobWentAndViewsIt) {
  // What the view returns and the two rows it must give. A path is indented by 16 while it fits;
  // one of exactly 80 characters takes the whole row. At 111 characters it splits into 80 and 31.
  // At 211 it is over two rows, so "..." and its last 156 characters are shown.
  struct Case {
    JobView view;
    std::string message, path;  // rows 23 and 24
  } cases[] = {
      {{JobView::Outcome::kShown, "/home/op/LPT1/JOB-1.PDF"},
       "                THE LAST JOB AS A PDF:",
       "                /home/op/LPT1/JOB-1.PDF"},
      {{JobView::Outcome::kShown, "/" + std::string(69, 'd') + "/JOB-1.PDF"},
       "                THE LAST JOB AS A PDF:",
       "/" + std::string(69, 'd') + "/JOB-1.PDF"},
      // too long for a row: the path takes both rows; too long for both: its end
      {{JobView::Outcome::kShown, "/" + std::string(100, 'd') + "/JOB-1.PDF"},
       "/" + std::string(79, 'd'),
       std::string(21, 'd') + "/JOB-1.PDF"},
      {{JobView::Outcome::kShown, "/" + std::string(200, 'd') + "/JOB-1.PDF"},
       "..." + std::string(77, 'd'),
       std::string(69, 'd') + "/JOB-1.PDF"},
      {{JobView::Outcome::kOpened, "/home/op/LPT1/JOB-1.PDF"},
       "                OPENED THE LAST JOB AS A PDF:",
       "                /home/op/LPT1/JOB-1.PDF"},
      {{JobView::Outcome::kNoJob, ""}, "                NOTHING HAS BEEN PRINTED YET", ""},
      {{JobView::Outcome::kNoFile, "|lp"}, "                THE JOBS GO TO |lp: THERE IS NO FILE TO SHOW", ""},
      {{JobView::Outcome::kFailed, "labpdf: x: file not found (error 53)"},
       "                NO PDF OF THE LAST JOB: labpdf: x: file not found (error 53)",
       ""},
  };
  for (const Case& c : cases) {
    TestPlatform t;
    FakePrintJobs jobs;
    testing::FakeMenuHost host;
    jobs.last_job_ = "/home/op/LPT1/JOB-1.PRN";
    jobs.view_ = c.view;
    t.console.Then([&] { EXPECT_EQ(t.console.Row(25), "LAST PRINT JOB: /home/op/LPT1/JOB-1.PRN"); });
    t.console.Keys("7").Then([&] {
      EXPECT_EQ(t.console.Row(23), c.message);
      EXPECT_EQ(t.console.Row(24), c.path);
      EXPECT_EQ(t.console.Row(21), "                PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE");
      EXPECT_EQ(jobs.views_, 1);
    });
    // The letter does the same as the digit, and each choice asks the print jobs for the view
    // again.
    t.console.Keys("v").Then([&] { EXPECT_EQ(jobs.views_, 2); }).Keys("x");
    // Called directly, since the fake print jobs have to be passed in.
    EXPECT_EQ(RunLabels(t.platform, jobs, host, {}), 0);
    EXPECT_FALSE(t.launcher.started());
  }
}

TEST(LabelsMenuTest, ALongPathOfTheLastJobKeepsItsEnd) {
  TestPlatform t;
  FakePrintJobs jobs;
  testing::FakeMenuHost host;
  jobs.last_job_ = "/" + std::string(100, 'd') + "/JOB-20261224-101500-99-1.PRN";
  t.console.Then([&] {
    std::string row = t.console.Row(25);
    EXPECT_EQ(row.size(), 80u);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix. The
    // label and the dots take 19 of the 80 columns and leave 61 for the end of the path.
    EXPECT_EQ(row.rfind("LAST PRINT JOB: ...ddd", 0), 0u) << row;
    EXPECT_TRUE(row.ends_with("/JOB-20261224-101500-99-1.PRN")) << row;
  });
  t.console.Keys("x");
  RunLabels(t.platform, jobs, host, {});
}

}  // namespace
}  // namespace labels
