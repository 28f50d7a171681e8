#include "tests/e2e/screen_colours.h"

#include <gtest/gtest.h>

namespace labels::e2e {
namespace {

TEST(ScreenColoursTest, MapsTerminalColoursOntoThePalette) {
  struct Case {
    std::string capture;
    int fg;
    int bg;
  } cases[] = {
      {"A", kDefaultColour, kDefaultColour},
      {"\x1b[33m\x1b[44mA", 6, 1},          // brown on blue
      {"\x1b[93m\x1b[44mA", 14, 1},         // yellow on blue, 16 colours
      {"\x1b[1m\x1b[33m\x1b[40mA", 14, 0},  // yellow on black, 8 colours with bold
      {"\x1b[31;47mA", 4, 7},               // red on grey, one escape
      {"\x1b[38;5;15m\x1b[48;5;4mA", 15, 1},
      {"\x1b[38;5;200mA", 200, kDefaultColour},  // beyond the palette: the 256-colour number
      {"\x1b[7m\x1b[32m\x1b[41mA", 4, 2},        // reverse video swaps them
      {"\x1b[93m\x1b[0mA", kDefaultColour, kDefaultColour},
      {"\x1b[93m\x1b[39m\x1b[101mA", kDefaultColour, 12},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<TerminalCell>> rows = ParseCapture(c.capture);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].glyph, "A");
    EXPECT_EQ(rows[0][0].fg, c.fg) << c.capture.substr(1);
    EXPECT_EQ(rows[0][0].bg, c.bg) << c.capture.substr(1);
  }
}

TEST(ScreenColoursTest, KeepsColumnsAcrossEscapesAndGlyphs) {
  std::vector<std::vector<TerminalCell>> rows = ParseCapture(
      "a\x1b[44mb\xe2\x95\x90"
      "c\n\x1b[0mxy\n");
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].size(), 4u);
  EXPECT_EQ(rows[0][0].bg, kDefaultColour);
  EXPECT_EQ(rows[0][2].glyph, "\xe2\x95\x90");  // a box-drawing line, one column
  EXPECT_EQ(rows[0][3].bg, 1);
  ASSERT_EQ(rows[1].size(), 2u);
  EXPECT_EQ(rows[1][0].bg, kDefaultColour);
}

}  // namespace
}  // namespace labels::e2e
