#include "labpdf/escp_page_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/text/cp437.h"

namespace labels {
namespace {

using namespace std::string_literals;

// Every run as "page:x,line,cpi[,B][,W] text", x in inches, line counted from 0 in sixths.
std::string Describe(const EscpPage& page) {
  std::string text;
  for (const GlyphRun& run : page.runs) {
    char place[96];
    std::snprintf(place, sizeof place, "%d:%g,%g,%g%s%s ", page.number, run.x, run.top * 6, 1 / run.cell,
                  run.bold ? ",B" : "", run.double_width ? ",W" : "");
    text += place;
    for (char32_t glyph : run.text) AppendUtf8(text, glyph);
    text += "|";
  }
  return text.empty() ? std::to_string(page.number) + ":blank|" : text;
}

std::string Layout(std::string_view bytes, size_t chunk = 0) {
  std::string pages;
  EscpPageModel model([&](const EscpPage& page) { pages += Describe(page); });
  if (chunk == 0) chunk = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += chunk) model.Feed(bytes.substr(at, chunk));
  model.Finish();
  return pages;
}

struct Case {
  std::string bytes;
  std::string pages;
};

void ExpectLayouts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Layout(c.bytes), c.pages) << "stream: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(Layout(c.bytes, 1), c.pages) << "fed byte by byte: " << testing::PrintToString(c.bytes);
  }
}

std::string Master(int n) { return std::string("\x1b!") + static_cast<char>(n); }

TEST(EscpPageModelTest, PitchOfEveryMasterSelectValueTheSuiteSends) {
  ExpectLayouts({
      {"AB", "1:0,0,10 AB|"},
      {Master(0) + "AB", "1:0,0,10 AB|"},
      {Master(1) + "AB", "1:0,0,12 AB|"},
      {Master(2) + "AB", "1:0,0,10 AB|"},  // proportional at the fixed pitch of its mode
      {Master(4) + "AB", "1:0,0,17.1429 AB|"},
      {Master(5) + "AB", "1:0,0,20 AB|"},
      {Master(8) + "AB", "1:0,0,10,B AB|"},
      {Master(16) + "AB", "1:0,0,10,B AB|"},
      {Master(32) + "AB", "1:0,0,5,W AB|"},
      {Master(36) + "AB", "1:0,0,8.57143,W AB|"},
      {Master(15) + "AB", "1:0,0,20,B AB|"},       // labprint's set-up
      {Master(56) + "AB", "1:0,0,5,B,W AB|"},      // report title
      {Master(20) + "AB", "1:0,0,17.1429,B AB|"},  // prepared-by line
      {Master(53) + "AB", "1:0,0,10,B,W AB|"},     // summary heading
      {Master(6) + "AB", "1:0,0,17.1429 AB|"},     // listing
      {Master(24) + "AB", "1:0,0,10,B AB|"},       // summary lines
      {Master(5) + "\x1b@AB", "1:0,0,10 AB|"},     // reset
      {"\x1bM"
       "A\x1bg"
       "B\x1bP"
       "C",
       "1:0,0,12 A|1:0.0833333,0,15 B|1:0.15,0,10 C|"},
      {"A\x1b"
       "EB\x1b"
       "FC",
       "1:0,0,10 A|1:0.1,0,10,B B|1:0.2,0,10 C|"},
      {"\x0f"
       "A\x12"
       "B",
       "1:0,0,17.1429 A|1:0.0583333,0,10 B|"},
      {"\x0e"
       "AB\r\nC",
       "1:0,0,5,W AB|1:0,1,10 C|"},  // SO lasts one line
      {"A B", "1:0,0,10 A|1:0.2,0,10 B|"},
  });
}

TEST(EscpPageModelTest, TabStopsKeepThePitchTheyWereSetIn) {
  ExpectLayouts({
      {"\tX", "1:0.8,0,10 X|"},  // every 8 columns after a reset
      {Master(15) +
           "\x1b"
           "D\x37" +
           "\0"s + Master(0) + "\tX",
       "1:2.75,0,10 X|"},
      {"\x1b"
       "D\x37" +
           "\0"s + Master(15) + "\tX",
       "1:5.5,0,20,B X|"},
      {"\x1b"
       "D\x02\x04" +
           "\0"s + "\tA\tB\tC",
       "1:0.2,0,10 A|1:0.4,0,10 BC|"},
      {"\x1b"
       "D\x05" +
           "\0"s + "ABCDEF\tX",
       "1:0,0,10 ABCDEFX|"},  // no stop ahead
      {"\x1b"
       "D\x0a\x05X\tY",
       "1:0,0,10 X|1:1,0,10 Y|"},  // a lower value ends the list
      {"\x1b"
       "D" +
           "\0"s + "\tX",
       "1:0,0,10 X|"},  // all cleared
  });
}

TEST(EscpPageModelTest, RightMarginBreaksTheLineBeforeACharacterThatDoesNotFit) {
  ExpectLayouts({
      {"\x1bQ\x05"
       "ABCDEFG",
       "1:0,0,10 ABCDE|1:0,1,10 FG|"},
      {Master(1) + "\x1bQ\x06" + Master(0) + "ABCDEFG", "1:0,0,10 ABCDE|1:0,1,10 FG|"},
      // the 13.6-inch carriage: 136 pica columns, 233 condensed
      {std::string(137, 'x'), "1:0,0,10 " + std::string(136, 'x') + "|1:0,1,10 x|"},
      {Master(4) + std::string(234, 'x'), "1:0,0,17.1429 " + std::string(233, 'x') + "|1:0,1,17.1429 x|"},
      // labprint's column 163 at 20 cpi
      {Master(15) + "\x1bQ\xa3" + std::string(164, 'x'), "1:0,0,20,B " + std::string(163, 'x') + "|1:0,1,20,B x|"},
      // past the carriage the margin is not moved
      {Master(4) + "\x1bQ\xff" + std::string(234, 'x'), "1:0,0,17.1429 " + std::string(233, 'x') + "|1:0,1,17.1429 x|"},
      {"\x1bl\x02"
       "A\r\nB",
       "1:0.2,0,10 A|1:0.2,1,10 B|"},
  });
}

TEST(EscpPageModelTest, LinesAndForms) {
  std::string sixty_six_lines;
  for (int i = 0; i < 66; ++i) sixty_six_lines += "\r\n";
  ExpectLayouts({
      {"ABC\rX", "1:0,0,10 ABC|1:0,0,10 X|"},  // CR without LF prints over the line
      {"AB\nC", "1:0,0,10 AB|1:0,1,10 C|"},    // LF also returns to the margin
      {"A\r\n\r\nB", "1:0,0,10 A|1:0,2,10 B|"},
      {"A\x0c"
       "B",
       "1:0,0,10 A|2:0,0,10 B|"},
      {"AB\x0c"
       "C",
       "1:0,0,10 AB|2:0,0,10 C|"},
      {"\x0c"
       "A\x0c",
       "1:blank|2:0,0,10 A|"},  // a form feed at the top still ejects a form
      {"A" + sixty_six_lines + "B", "1:0,0,10 A|2:0,0,10 B|"},
      {"A" + sixty_six_lines.substr(0, 130) + "B", "1:0,0,10 A|1:0,65,10 B|"},
      {"\x1b"
       "0A\r\nB",
       "1:0,0,10 A|1:0,0.75,10 B|"},
      {"\x1b"
       "C\x02"
       "A\r\nB\r\nC",
       "1:0,0,10 A|1:0,1,10 B|2:0,0,10 C|"},
      {"AB\x08X", "1:0,0,10 AB|1:0.1,0,10 X|"},
      {"", ""},
  });
}

TEST(EscpPageModelTest, AFormIsAsLongAsTheFormLengthSetWhileItWasPrinted) {
  std::string thirty_lines;
  for (int i = 0; i < 30; ++i) thirty_lines += "A\r\n";
  struct Case {
    std::string bytes;
    std::vector<double> lengths;
  } cases[] = {
      {"A\x0c"
       "B",
       {11, 11}},
      {"\x1b"
       "C\x00\x16"s +
           thirty_lines +
           "\x0c"
           "B",
       {22, 22}},  // ESC C 0 22: forms of 22 inches from then on
      {"\x1b"
       "C\x00\x16"s +
           thirty_lines +
           "\x1b"
           "C\x00\x02\x0c"
           "B"s,
       {22, 2}},  // shortened below its lowest line: the form printed so far keeps its length
      {"\x1b"
       "C\xfe" +
           thirty_lines,
       {11}},  // 254 lines of a sixth: longer than 22 inches, not taken
      {"\x1b"
       "3\x00\x1b"
       "C\x05"
       "A\n"s,
       {11}},  // 5 lines of nothing: not taken, the line feed ends
  };
  for (const Case& c : cases) {
    std::vector<double> lengths;
    EscpPageModel model([&](const EscpPage& page) {
      lengths.push_back(page.length);
      for (const GlyphRun& run : page.runs) EXPECT_LT(run.top, page.length);
    });
    model.Feed(c.bytes);
    model.Finish();
    ASSERT_EQ(lengths.size(), c.lengths.size()) << testing::PrintToString(c.bytes);
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.lengths[i], 1e-9);
  }
}

TEST(EscpPageModelTest, EachFormIsOnTheStockItNeeds) {
  struct Case {
    std::string bytes;
    std::vector<double> widths;
  } cases[] = {
      {"A", {8.5}},
      {std::string(85, 'x'), {8.5}},  // up to the edge of the narrow stock
      {std::string(86, 'x'), {14.875}},
      {"x" + std::string(120, ' ') + "\r\n", {8.5}},  // blanks print nothing
      {Master(15) + std::string(163, 'x'), {8.5}},    // labprint's widest line
      {Master(32) + std::string(43, 'x'), {14.875}},
      {"\x0c" + std::string(86, 'x') +
           "\x0c"
           "A",
       {8.5, 14.875, 8.5}},
  };
  for (const Case& c : cases) {
    std::vector<double> widths;
    EscpPageModel model([&](const EscpPage& page) { widths.push_back(page.width); });
    model.Feed(c.bytes);
    model.Finish();
    EXPECT_EQ(widths, c.widths) << testing::PrintToString(c.bytes);
  }
}

TEST(EscpPageModelTest, UnknownAndTruncatedSequencesAreSkippedByTheirLengths) {
  ExpectLayouts({
      {"A\x1b", "1:0,0,10 A|"},
      {"A\x1b!", "1:0,0,10 A|"},
      {"A\x1b"
       "D\x05",
       "1:0,0,10 A|"},
      {"A\x1b*\x00\x05"s, "1:0,0,10 A|"},
      {"A\x1b*\x00\x05\x00xyz"s, "1:0,0,10 A|"},
      {"A\x1b(c", "1:0,0,10 A|"},
      {"\x1b*\x00\x03\x00"
       "ABCD"s,
       "1:0,0,10 D|"},  // 3 columns of 1 byte
      {"\x1b*\x27\x01\x00"
       "ABCD"s,
       "1:0,0,10 D|"},  // 1 column of 3 bytes
      {"\x1bK\x02\x00"
       "ABC"s,
       "1:0,0,10 C|"},
      {"\x1b(c\x02\x00"
       "XYZ"s,
       "1:0,0,10 Z|"},
      {"\x1b&\x00"
       "AA\x00\x01\x00"
       "xyzB"s,
       "1:0,0,10 B|"},              // one glyph, 1 column
      {"\x1b~AB", "1:0,0,10 AB|"},  // unknown: ESC and its command byte
      {"\x1bx\x01"
       "AB",
       "1:0,0,10 AB|"},  // one parameter
      {"\x07\x01\x7f"
       "A\x1b",
       "1:0,0,10 A|"},
  });
}

TEST(EscpPageModelTest, HighBytesAreCodePage437) { ExpectLayouts({{"\x82\xe1\xc9", "1:0,0,10 éß╔|"}}); }

TEST(EscpPageModelTest, KeepsOnlyOnePageInMemory) {
  // A long job hands over each form when it is done, before the next one begins.
  int handed_over = 0;
  size_t largest = 0;
  EscpPageModel model([&](const EscpPage& page) {
    ++handed_over;
    largest = std::max(largest, page.runs.size());
  });
  for (int page = 0; page < 200; ++page) {
    for (int line = 0; line < 60; ++line) model.Feed("NAME ADDRESS CITY\r\n");
    model.Feed("\x0c");
    EXPECT_EQ(handed_over, page + 1);
  }
  model.Finish();
  EXPECT_EQ(handed_over, 200);
  EXPECT_EQ(largest, 180u);

  // Printing over the same place without end: the form keeps a bounded number of glyphs.
  size_t glyphs = 0;
  EscpPageModel overprinting([&](const EscpPage& page) {
    for (const GlyphRun& run : page.runs) glyphs += run.text.size();
  });
  std::string over_and_over;
  for (int i = 0; i < 1000; ++i) over_and_over += "AB\r";
  for (size_t fed = 0; fed < EscpPageModel::kMostGlyphs; fed += 2000) overprinting.Feed(over_and_over);
  overprinting.Feed(
      "\x0c"
      "C");
  overprinting.Finish();
  EXPECT_EQ(glyphs, EscpPageModel::kMostGlyphs + 1);
}

}  // namespace
}  // namespace labels
