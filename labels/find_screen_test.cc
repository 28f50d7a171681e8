/*
 * Drives the find screen through the whole menu, with lists written to a fake drive B and keys
 * from a script. The checks of the screen sit in Then blocks between the keys, and RunMenu plays
 * the script through. A closing x leaves the menu, except in the test where a letter starts
 * labentry; there the program and its arguments are read from the fake launcher.
 */
#include "labels/find_screen.h"

#include <gtest/gtest.h>

#include "labels/print_jobs_fixture.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::MakeRecord;
using testing::RunMenu;
using testing::TestPlatform;
using testing::WriteLabelList;

TEST(FindScreenTest, ShowsTheMatchesOfEveryListThenTheMenuAgain) {
  TestPlatform t;
  // The text is found in a last name, inside GOLDSMITH and in the street of LAB.007's record,
  // while LEE stays out. The deleted record is shown too, marked as such.
  WriteLabelList(
      t.drives, "000",
      {MakeRecord(
           {.last = "SMITH", .first = "ANN", .address1 = "12 ELM ST", .city_state = "SPRINGFIELD, IL", .zip = "62704"}),
       MakeRecord({.last = "LEE", .first = "BO", .address1 = "1 OAK", .city_state = "DOVER, DE", .zip = "19901"}),
       MakeRecord({.last = "GOLDSMITH", .city_state = "Z\x9aRICH", .zip = "8001", .status = kDeleted})});
  WriteLabelList(
      t.drives, "007",
      {MakeRecord({.last = "NG", .first = "CY", .address1 = "9 SMITH RD", .city_state = "SALEM, MA", .zip = "01970"})});
  t.console.Keys("f");
  t.console.Keys("smith<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(1).substr(23, 36), kFindTitle);
    EXPECT_EQ(t.console.Row(4), "FIND? smith");
    EXPECT_EQ(t.console.Row(6), "   LIST     RECORD  STATUS   NAME                       CITY STATE        ZIP");
    EXPECT_EQ(t.console.Row(7), "A  LAB.000       1  ACTIVE   SMITH, ANN                 SPRINGFIELD, IL   62704");
    EXPECT_EQ(t.console.Row(8), "B  LAB.000       3  DELETED  GOLDSMITH                  Z\x9aRICH            8001");
    EXPECT_EQ(t.console.Row(9), "C  LAB.007       1  ACTIVE   NG, CY                     SALEM, MA         01970");
    EXPECT_EQ(t.console.Row(10), "");
    EXPECT_EQ(t.console.Row(23), "3 RECORDS FOUND. ANY OTHER KEY GOES BACK TO THE MENU");
    EXPECT_EQ(t.console.Row(24), "A LETTER OPENS ITS RECORD IN LABENTRY");
  });
  t.console.Keys(" ").Then([&] { EXPECT_NE(t.console.Row(21).find("PRESS 1 TO 8"), std::string::npos); });
  t.console.Keys("x");
  EXPECT_EQ(RunMenu(t), 0);
  EXPECT_FALSE(t.launcher.started());
}

TEST(FindScreenTest, AccentsFoldAsCaseDoes) {
  TestPlatform t;
  // The literal is split because A is a hex digit and would be taken into the escape. In code page
  // 437 A1 is the small i with an acute accent, which the typed i must find.
  WriteLabelList(t.drives, "000",
                 {MakeRecord({.last = "GARC\xa1"
                                      "A",
                              .first = "ANA",
                              .zip = "62704"})});
  t.console.Keys("f");
  t.console.Keys("garcia<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(7),
              "A  LAB.000       1  ACTIVE   GARC\xa1"
              "A, ANA                                  62704");
  });
  t.console.Keys(" x");
  EXPECT_EQ(RunMenu(t), 0);
}

TEST(FindScreenTest, PagesNoMatchAndEnterAlone) {
  TestPlatform t;
  // Seventeen records make a full page of fifteen and a second of two.
  std::vector<LabelRecord> many(17, MakeRecord({.last = "SMITH"}));
  WriteLabelList(t.drives, "001", many);
  t.console.Keys("6Smi<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(21), "O  LAB.001      15  ACTIVE   SMITH");
    EXPECT_EQ(t.console.Row(23), "RECORDS 1 TO 15 OF 17. ENTER FOR MORE, ESC TO GO BACK");
  });
  t.console.Keys("<Enter>").Then([&] {
    // Letters start again at A on the second page, while the record numbers run on to 16.
    EXPECT_EQ(t.console.Row(7).substr(0, 19), "A  LAB.001      16 ");
    EXPECT_EQ(t.console.Row(9), "");
    EXPECT_EQ(t.console.Row(23), "17 RECORDS FOUND. ANY OTHER KEY GOES BACK TO THE MENU");
  });
  t.console.Keys(" ");
  t.console.Keys("Fsmi<Enter><Esc>");  // Escape leaves at the first page
  t.console.Keys("Fnobody<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(23), "NO RECORD HOLDS nobody. PRESS ANY KEY TO GO BACK TO THE MENU");
  });
  t.console.Keys(" ");
  t.console.Keys("F<Enter>").Then([&] { EXPECT_NE(t.console.Row(21).find("PRESS 1 TO 8"), std::string::npos); });
  t.console.Keys("x");
  EXPECT_EQ(RunMenu(t), 0);
}

// An answer longer than its row: the keys past the row's end beep and are not taken, so
// nothing wraps or scrolls the banner away, and the message fits its row.
TEST(FindScreenTest, TheAnswerStaysOnItsRow) {
  TestPlatform t;
  WriteLabelList(t.drives, "001", {MakeRecord({.last = "SMITH"})});
  // The prompt and its blank take 6 of the 80 columns, so 74 letters fit and the other 46 beep.
  // The message is cut to 79 columns, its opening words take 16, and 63 are left for the letters.
  const std::string typed(120, 'Q');
  t.console.Keys("F" + typed + "<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(1).substr(23, 36), kFindTitle);
    EXPECT_EQ(t.console.Row(4), "FIND? " + std::string(74, 'Q'));
    EXPECT_EQ(t.console.Row(5), "");
    EXPECT_EQ(t.console.Row(23), "NO RECORD HOLDS " + std::string(63, 'Q'));
    EXPECT_EQ(t.console.beeps_, 120 - 74);
  });
  t.console.Keys(" x");
  EXPECT_EQ(RunMenu(t), 0);
}

TEST(FindScreenTest, ALetterOpensLabentryOnItsListWithTheRecordFetchedAndALetterTheCodePageLacksIsTransliterated) {
  TestPlatform t;
  // SOREN stands second in the list but first on the screen, so labentry must be given the
  // record's number, 2, and not its place on the page.
  WriteLabelList(t.drives, "003", {MakeRecord({.last = "LEE"}), MakeRecord({.last = "SOREN", .first = "KAI"})});
  t.console.Keys("fs");
  t.console.script_.push_back(Lacking(U'\u00F8'));  // ø, which the code page lacks
  t.console.Keys("ren<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(4), "FIND? soren");
    EXPECT_EQ(t.console.Row(7).substr(0, 39), "A  LAB.003       2  ACTIVE   SOREN, KAI");
  });
  t.console.Keys("a");
  EXPECT_EQ(RunMenu(t), 0);
  EXPECT_EQ(t.launcher.program_, "labentry");
  EXPECT_EQ(t.launcher.args_, (std::vector<std::string>{"B:LAB.003", "LABELS", "2"}));
}

TEST(FindScreenTest, ADriveThatCannotBeReadIsToldOnTheMenu) {
  TestPlatform t;
  WriteLabelList(t.drives, "001", {MakeRecord({.last = "SMITH"})});
  // Set after the list is written, so the failure meets the search and not the writing. The screen
  // does not catch it, and the menu tells it on row 23.
  t.drives.fail_only_ = {testing::FileOp::kOpen};
  t.drives.fail_at_ = 1;
  t.drives.fail_kind_ = FailureKind::kDeviceIo;
  t.console.Keys("Fsmith<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(23), "                DRIVE B CANNOT BE READ: DEVICE I/O ERROR (ERROR 57)");
  });
  t.console.Keys("x");
  EXPECT_EQ(RunMenu(t), 0);
}

}  // namespace
}  // namespace labels
