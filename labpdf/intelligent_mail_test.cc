/*
 * Tests the encoder against published bar strings, the bar sizes against their limits, and the
 * exact wording of each refusal. The first two run libzint itself, so a change in its layout shows
 * up here too.
 */
#include "labpdf/intelligent_mail.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// The encoder test cases the postal service publishes in USPS-B-3200, Appendix C: one
// tracking code with each length of routing code.
TEST(IntelligentMailTest, PublishedEncoderTestCases) {
  struct Case {
    const char* routing;
    const char* bars;
  } cases[] = {
      {"", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
      {"01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
      {"012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
      {"01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
  };
  for (const Case& c : cases) {
    ImbFields fields{"01", "234", "567094", "987654321", c.routing};
    // EncodeImb needs valid fields, so the test stops here if they are refused.
    ASSERT_EQ(ImbFieldProblem(fields), std::nullopt);
    EXPECT_EQ(EncodeImb(fields).states, c.bars) << c.routing;
  }
}

TEST(IntelligentMailTest, BarsAtTheSpecifiedSizes) {
  ImbSymbol symbol = EncodeImb({"00", "040", "123456", "200800001", "98765"});
  ASSERT_EQ(symbol.bars.size(), 65u);
  // Starting values that the first bar replaces: every bar is taller than 0 and should be shorter
  // than 1 in.
  double full = 0, tracker = 1;
  for (size_t i = 0; i < symbol.bars.size(); ++i) {
    const ImbBar& bar = symbol.bars[i];
    EXPECT_GE(bar.width, 0.015);
    EXPECT_LE(bar.width, 0.025);
    if (i > 0) {
      // From left edge to left edge is one bar and one space, two modules or 1/22 in.
      EXPECT_NEAR(bar.x - symbol.bars[i - 1].x, 1 / kImbBarsPerInch, 1e-6);
    }
    full = std::max(full, bar.height);
    tracker = std::min(tracker, bar.height);
  }
  // The tallest bar stands for the full ones and the shortest for the trackers, so the letters are
  // not needed here.
  EXPECT_GE(full, 0.125);
  EXPECT_LE(full, 0.165);
  EXPECT_GE(tracker, 0.039);
  EXPECT_LE(tracker, 0.057);
  // 65 left edges have 64 steps between them.
  double bars_per_inch = 64 / (symbol.bars.back().x - symbol.bars.front().x);
  EXPECT_GE(bars_per_inch, 20);
  EXPECT_LE(bars_per_inch, 24);
  // The 0.25 in is the two side clear zones of 0.125 in.
  EXPECT_NEAR(ImbWidthNeeded(), symbol.width + 0.25, 1e-9);
}

TEST(IntelligentMailTest, ProblemsNameTheField) {
  // ImbFieldProblem returns the first problem it meets, so each case keeps the fields checked
  // earlier valid. The fifth has a good 9-digit mailer ID and fails only on its serial.
  struct Case {
    ImbFields fields;
    const char* problem;
  } cases[] = {
      {{"00", "040", "12345", "123456789", ""}, "the mailer ID must be 6 or 9 digits, not \"12345\""},
      {{"00", "040", "1234567", "12345678", ""}, "the mailer ID must be 6 or 9 digits, not \"1234567\""},
      {{"00", "040", "12345A", "123456789", ""}, "the mailer ID must be 6 or 9 digits, not \"12345A\""},
      {{"00", "040", "912345", "123456789", ""},
       "the mailer ID \"912345\": a 6-digit mailer ID begins with 0 to 8, a 9-digit one with 9"},
      {{"00", "040", "912345678", "123456789", ""},
       "the serial number \"123456789\" does not fit: with a 9-digit mailer ID it has 6 digits"},
      {{"05", "040", "123456", "123456789", ""}, "the barcode ID must be 2 digits, the second 0 to 4, not \"05\""},
      {{"00", "40", "123456", "123456789", ""}, "the service type ID (STID) must be 3 digits, not \"40\""},
      {{"00", "040", "123456", "123456789", "1234"}, "the routing code must be 0, 5, 9 or 11 digits, not \"1234\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ImbFieldProblem(c.fields), c.problem);
  EXPECT_EQ(SerialField(42, "123456"), "000000042");
  // 999999 is the largest serial that fits six digits; one more needs seven and gives nothing.
  EXPECT_EQ(SerialField(999999, "912345678"), "999999");
  EXPECT_EQ(SerialField(1000000, "912345678"), std::nullopt);
}

}  // namespace
}  // namespace labels
