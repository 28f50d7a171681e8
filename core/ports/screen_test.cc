/*
 * Drives a Screen through its public calls and reads back cells, row text and cursor to check
 * wrapping, scrolling, the fixed bottom row and clamping. Each test builds its own Screen, so none
 * depends on another. Within a test, later checks rely on the cursor and rows that earlier writes
 * left.
 */
#include "core/ports/screen.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
// erased.
std::string Trimmed(const Screen& screen, int row) {
  std::string text = screen.RowText(row);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(ScreenTest, WritesInTheCurrentColoursAndWrapsPastColumn80) {
  Screen screen;
  screen.SetColours(14, 1);
  screen.Locate(3, 75);
  // Columns 75 to 80 take six bytes; the other four wrap to row 4, leaving the cursor at column 5.
  screen.Write("0123456789");
  EXPECT_EQ(screen.RowText(3).substr(74), "012345");
  EXPECT_EQ(Trimmed(screen, 4), "6789");
  EXPECT_EQ(screen.At(4, 1), (Cell{'6', 14, 1}));
  EXPECT_EQ(screen.At(4, 5), (Cell{' ', kGrey, kBlack}));  // untouched
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 5);
}

TEST(ScreenTest, AFullRowLeavesTheWrapPendingUntilTheNextByte) {
  Screen screen;
  screen.Locate(2, 1);
  screen.Write(std::string(80, 'x'));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_TRUE(screen.WrapPending());
  screen.Write("y");
  EXPECT_EQ(screen.At(3, 1).ch, 'y');
  EXPECT_FALSE(screen.WrapPending());

  // A line end right after a full row goes to the next row only once.
  screen.Locate(5, 1);
  screen.Write(std::string(80, 'z'));
  screen.NewLine();
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenTest, RowsOneTo24ScrollAndRow25Stays) {
  Screen screen;
  screen.Locate(25, 1);
  screen.Write("LEGEND");
  screen.Locate(1, 1);
  for (int i = 1; i <= 24; ++i) screen.WriteLine("line " + std::to_string(i));
  EXPECT_EQ(Trimmed(screen, 1), "line 2");
  EXPECT_EQ(Trimmed(screen, 23), "line 24");
  EXPECT_EQ(Trimmed(screen, 24), "");
  EXPECT_EQ(Trimmed(screen, 25), "LEGEND");
  EXPECT_EQ(screen.CursorRow(), 24);

  screen.SetColours(14, 1);
  // The first 80 bytes fill row 24; the last one scrolls them to row 23.
  screen.Write(std::string(81, 'w'));  // wrapping below row 24 scrolls too
  EXPECT_EQ(Trimmed(screen, 23), std::string(80, 'w'));
  EXPECT_EQ(Trimmed(screen, 24), "w");
  EXPECT_EQ(screen.At(24, 2), (Cell{' ', 14, 1}));  // the new row takes the current colours
  EXPECT_EQ(Trimmed(screen, 25), "LEGEND");
}

TEST(ScreenTest, Row25DropsBytesPastColumn80AndNeverScrolls) {
  Screen screen;
  screen.Locate(24, 1);
  screen.Write("keep");
  screen.Locate(25, 78);
  // Columns 78 to 80 take "abc"; the line end then only returns to column 1, where "g" lands.
  screen.Write("abcdef");
  screen.NewLine();
  screen.Write("g");
  EXPECT_EQ(screen.RowText(25).substr(76), " abc");
  EXPECT_EQ(screen.At(25, 1).ch, 'g');
  EXPECT_EQ(Trimmed(screen, 24), "keep");
}

TEST(ScreenTest, ClearFillsWithTheBackgroundAndLocateClamps) {
  Screen screen;
  screen.SetColours(14, 1);
  screen.Locate(10, 10);
  screen.Clear();
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 14, 1}));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.Locate(0, 99);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 80);
  screen.Locate(30, -4);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // The low four bits are kept: 31 gives 15 and 17 gives 1.
  screen.SetColours(31, 17);  // outside the palette: taken modulo 16
  EXPECT_EQ(screen.Foreground(), 15);
  EXPECT_EQ(screen.Background(), 1);
}

}  // namespace
}  // namespace labels
