/*
 * Pins down the exact text and values of the number functions, mostly through tables of cases run
 * in a loop. Each failure prints the input, which tells the rows apart.
 */
#include "core/text/number_format.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(NumberFormatTest, PlainNumbersHaveABlankOrSignAndATrailingBlank) {
  EXPECT_EQ(PlainNumber(7), " 7 ");
  EXPECT_EQ(PlainNumber(5), " 5 ");
  // The two blanks before 5 are intended: one ends the message, the other stands where a minus
  // would.
  EXPECT_EQ("STARTING FROM LABEL NUMBER " + PlainNumber(5), "STARTING FROM LABEL NUMBER  5 ");
  EXPECT_EQ(PlainNumber(1234), " 1234 ");
  EXPECT_EQ(PlainNumber(0), " 0 ");
  EXPECT_EQ(PlainNumber(-1), "-1 ");
  EXPECT_EQ(PlainNumber(32767), " 32767 ");
}

// 2.5 and -2.5 pin halves going away from zero. 9999.6 gains its fifth digit only by rounding, so
// the width must be judged after it.
TEST(NumberFormatTest, HashesRoundAndRightJustifyInFourColumns) {
  struct Case {
    double value;
    std::string text;
  } cases[] = {
      {7, "   7"},    {1234, "1234"},    {0, "   0"},      {-7, "  -7"},   {2.5, "   3"}, {2.4, "   2"},
      {-2.5, "  -3"}, {9999.6, "10000"}, {12345, "12345"}, {1000, "1000"}, {10, "  10"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hashes(c.value), c.text) << c.value;
}

// A leading blank or plus gives 0 here, though ParseNumberAnswer accepts both.
TEST(NumberFormatTest, LeadingValueReadsTheNumberAtTheStart) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"12", 12}, {"12AB", 12}, {"-3", -3}, {"2.5x", 2.5}, {"7.", 7}, {".5", 0.5},
      {"", 0},    {"ABC", 0},   {" 12", 0}, {"+4", 0},     {"-", 0},
  };
  // Exact comparison works because every expected value is a whole number or a half, which a
  // double holds exactly.
  for (const Case& c : cases) EXPECT_EQ(LeadingValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberFormatTest, ANumberAnswerIsWhollyANumber) {
  struct Case {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"", 0.0},           {"   ", 0.0},          {"5", 5.0},          {" 12 ", 12.0},
      {"-3", -3.0},        {"+4", 4.0},           {"1.5", 1.5},        {"12AB", std::nullopt},
      {"A", std::nullopt}, {"1 2", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberAnswer(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace labels
