// Calibrations read from the command line and the profiles file, and the profiles file
// rewritten; the lists of cells and pages; the nearest sheet name.
#include "labpdf/calibration.h"

#include <gtest/gtest.h>

#include "labpdf/number_ranges.h"
#include "labpdf/sheet_template.h"

namespace labels {
namespace {

// Each text is tried as an offset and as a scale. "1.01,0.99" is both: 72.72 and 71.28 points as
// inches, or two factors within the limits.
TEST(CalibrationTest, OffsetsAndScales) {
  struct Case {
    const char* text;
    bool offset_read;
    double x, y;  // points
    bool scale_read;
  } cases[] = {
      {"0.1in,-2mm", true, 7.2, -2 * 72 / 25.4, false},
      {"0.1,+0.2", true, 7.2, 14.4, false},
      {" 1MM , 1 in ", true, 72 / 25.4, 72, false},
      {"1.01,0.99", true, 72 * 1.01, 72 * 0.99, true},
      {"3in,0", false, 0, 0, false},    // more than 2 in
      {"0.5,2.5", false, 0, 0, false},  // 2.5 in; and 2.5 is no scale
      {"1pt,0", false, 0, 0, false},
      {"0.1in", false, 0, 0, false},
      {"0,0,0", false, 0, 0, false},
      {"x,0", false, 0, 0, false},
      {"", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    Calibration calibration;
    EXPECT_EQ(SetOffset(calibration, c.text), c.offset_read) << c.text;
    if (c.offset_read) {
      EXPECT_NEAR(calibration.offset_x, c.x, 1e-9) << c.text;
      EXPECT_NEAR(calibration.offset_y, c.y, 1e-9) << c.text;
    } else {
      // In "0.5,2.5" the first half is a good length of 36 points, so the 0 here shows that it was
      // not stored before the second half failed.
      EXPECT_EQ(calibration.offset_x, 0) << "a bad offset leaves the calibration as it was";
    }
    Calibration scaled;
    EXPECT_EQ(SetScale(scaled, c.text), c.scale_read) << c.text;
  }
  // 0.4 lies below the smallest factor, while the limits 2 and 0.5 are themselves allowed.
  Calibration scaled;
  EXPECT_FALSE(SetScale(scaled, "0.4,1"));
  EXPECT_TRUE(SetScale(scaled, "2,0.5"));
  EXPECT_EQ(scaled.scale_text, "2,0.5");
}

TEST(CalibrationTest, ProfilesAreReadAndReplacedInPlace) {
  // The two sections differ in form on purpose of the checks below: blanks around "=" or none, a
  // comment inside, and a blank line that ends the first.
  const std::string text =
      "# printers\n[laser]\noffset = 0.1in,-2mm\nscale = 1.01,0.99\n\n[inkjet]\n; old\noffset=1mm,1mm\n";
  ProfileRead laser = ReadProfile(text, "laser");
  ASSERT_TRUE(laser.calibration);
  EXPECT_TRUE(laser.problem.empty());
  EXPECT_NEAR(laser.calibration->offset_x, 7.2, 1e-9);
  EXPECT_NEAR(laser.calibration->scale_y, 0.99, 1e-9);
  ProfileRead inkjet = ReadProfile(text, "inkjet");
  ASSERT_TRUE(inkjet.calibration);
  // The section has no scale line, so the default stays.
  EXPECT_EQ(inkjet.calibration->scale_x, 1);
  EXPECT_FALSE(ReadProfile(text, "other").calibration);
  // The problem is the whole line, not just its value.
  EXPECT_EQ(ReadProfile("[bad]\noffset = far\n", "bad").problem, "offset = far");

  // Only the offset is set, so the rewritten section carries the default scale "1,1" in place of
  // 1.01,0.99.
  Calibration changed;
  ASSERT_TRUE(SetOffset(changed, "0,1mm"));
  std::string rewritten = WithProfile(text, "laser", changed);
  // The blank line before [inkjet] belonged to the replaced section and goes with it; the other
  // section keeps its comment and its spacing.
  EXPECT_EQ(rewritten, "# printers\n[laser]\noffset = 0,1mm\nscale = 1,1\n[inkjet]\n; old\noffset=1mm,1mm\n");
  // The text ends with a single newline, so a blank line is put before the added section. The
  // empty text in the next check gets none.
  EXPECT_EQ(WithProfile(rewritten, "new", changed), rewritten + "\n[new]\noffset = 0,1mm\nscale = 1,1\n");
  EXPECT_EQ(WithProfile("", "new", changed), "[new]\noffset = 0,1mm\nscale = 1,1\n");
  EXPECT_NEAR(ReadProfile(WithProfile(text, "laser", changed), "laser").calibration->offset_y, 72 / 25.4, 1e-9);
  EXPECT_TRUE(IsProfileName("office-laser_2.a"));
  EXPECT_FALSE(IsProfileName("a]b"));
  EXPECT_FALSE(IsProfileName(""));
}

TEST(NumberRangesTest, ListsOfNumbersAndRanges) {
  std::optional<std::vector<NumberRange>> ranges = ParseNumberRanges("1-7,12,15");
  ASSERT_TRUE(ranges);
  for (int n : {1, 4, 7, 12, 15}) EXPECT_TRUE(InRanges(*ranges, n)) << n;
  for (int n : {0, 8, 11, 13, 16}) EXPECT_FALSE(InRanges(*ranges, n)) << n;
  // Numbers count from 1, a range may not run backwards, and no part of a list may be empty or
  // hold a blank between digits.
  for (const char* bad : {"", "0", "3-1", "1,", ",1", "1-", "a", "1 2", "1000000", "-3"})
    EXPECT_FALSE(ParseNumberRanges(bad)) << bad;
}

// Upper and lower case do not matter, and a part number is enough without its maker. Two swapped
// digits (5610) or one missing letter (avry) still find the sheet, while a single letter finds
// none.
TEST(NearestTemplateTest, APartNumberOrANameFewLettersAway) {
  std::vector<SheetTemplate> sheets = BuiltInTemplates();
  struct Case {
    const char* asked;
    const char* nearest;  // nullptr: none
  } cases[] = {{"5160", "Avery 5160"},      {"l7163", "Avery L7163"}, {"avery 5610", "Avery 5160"},
               {"avry 5162", "Avery 5162"}, {"herma 4610", nullptr},  {"x", nullptr}};
  for (const Case& c : cases) {
    const SheetTemplate* nearest = NearestTemplate(sheets, c.asked);
    // "none" stands for a null pointer on both sides, so a failure prints names and never reads
    // through null.
    EXPECT_EQ(nearest ? nearest->Name() : "none", c.nearest ? c.nearest : "none") << c.asked;
  }
}

}  // namespace
}  // namespace labels
