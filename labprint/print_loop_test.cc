/*
 * Calls the print loop directly, without labprint's dialogue, and compares the printer's bytes
 * with stored streams. The set-up gives the screen known colours and puts the cursor on row 10, so
 * the closing line is expected there and changes to the screen can be noticed.
 */
#include "core/jobs/print_loop.h"

#include <gtest/gtest.h>

#include "core/jobs/label_row.h"
#include "labprint/labprint_fixture.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::ExpectedStream;
using testing::FixtureRecords;
using testing::kFixtureZipOrder;
using testing::TestPlatform;

struct PrintLoopTest : ::testing::Test {
  PrintLoopTest() {
    testing::WriteLabelList(fakes.drives, "000", FixtureRecords());
    fakes.printer.SetWidth(kLabelPrinterWidth);
    fakes.console.SetColours(kYellow, kBlue);
    fakes.console.Locate(10, 1);
  }

  // Returns everything the fake printer has received so far, so a second call in one test needs
  // the bytes cleared first.
  std::string Print(const KeyList* key_list, int64_t current, int64_t last) {
    testing::RunPrintLoopOn(fakes, FixtureRecords(), "ABC", key_list, current, last);
    return fakes.printer.bytes_;
  }

  TestPlatform fakes;
};

TEST_F(PrintLoopTest, RecordOrderSkipsDeletedRecordsAndLeavesTheLastRightSideEmpty) {
  EXPECT_EQ(Print(nullptr, 0, 7), ExpectedStream("record_order.prn"));
  EXPECT_EQ(fakes.console.Row(10), "   7 LABELS PRINTED");
  EXPECT_EQ(fakes.console.screen().RowText(10).substr(0, 20), "   7 LABELS PRINTED ");
}

TEST_F(PrintLoopTest, ZipOrderFromAPosition) {
  KeyList key_list(kFixtureZipOrder);
  // Position 1, record 7, counts as done. Positions 2 to 7 hold 2, 4, 5, 3, 1, 6, and with 4 and 5
  // deleted the rows are 2-3 and 1-6.
  EXPECT_EQ(Print(&key_list, 1, 7), ExpectedStream("zip_order_from_2.prn"));
  EXPECT_EQ(fakes.console.Row(10), "   7 LABELS PRINTED");
}

TEST_F(PrintLoopTest, AFirstPositionEqualToTheLastPrintsOneLabel) {
  EXPECT_EQ(Print(nullptr, 5, 6), ExpectedStream("single_label.prn"));
  EXPECT_EQ(fakes.console.Row(10), "   6 LABELS PRINTED");
}

TEST_F(PrintLoopTest, NothingLeftToPrint) {
  struct Case {
    const char* what;
    int64_t current, last;
    std::string screen;
  } cases[] = {
      {"current already at the last position", 7, 7, "   7 LABELS PRINTED"},
      {"only deleted records remain", 3, 5, "   5 LABELS PRINTED"},
  };
  // Records 4 and 5 are deleted, so neither case prints a byte, but the closing line still shows
  // the last position.
  for (const Case& c : cases) {
    fakes.printer.bytes_.clear();
    fakes.console.Locate(10, 1);
    EXPECT_EQ(Print(nullptr, c.current, c.last), "") << c.what;
    EXPECT_EQ(fakes.console.Row(10), c.screen) << c.what;
  }
}

TEST_F(PrintLoopTest, TheClockIsRefreshedAfterEverySetUp) {
  fakes.clock.step_ = true;
  Print(nullptr, 0, 7);
  // The stepping clock gives 10:30:00, 10:30:01 and 10:30:02, so the third row's time is the one
  // left on the screen.
  EXPECT_EQ(fakes.clock.time_calls_, 3);  // three rows
  EXPECT_EQ(fakes.console.screen().RowText(1).substr(59, 8), "10:30:02");
  EXPECT_EQ(fakes.console.screen().At(1, 60).bg, kBlack);
  EXPECT_EQ(fakes.console.screen().Background(), kBlue);
  EXPECT_EQ(fakes.console.CursorRow(), 11);
  EXPECT_TRUE(fakes.console.screen().CursorVisible());
}

TEST_F(PrintLoopTest, AlignmentRows) {
  for (int row = 0; row < 2; ++row) {
    SendPrinterSetup(fakes.printer, fakes.console, fakes.clock);
    PrintAlignmentRow(fakes.printer, "ABC");
  }
  EXPECT_EQ(fakes.printer.bytes_, ExpectedStream("alignment.prn"));
}

}  // namespace
}  // namespace labels
