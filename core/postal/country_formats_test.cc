/*
 * Tests the generated country table, the search by name and the postcode functions built on the
 * same data. A few countries are checked field by field, then names in many writings are looked
 * up. The postcode tests use the table's own examples as input and its regular expressions as the
 * reference, so the shape search is held against a slower, independent answer.
 */
#include "core/postal/country_formats.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/postal/postcode_shape.h"

namespace labels {
namespace {

// Splits the comma-separated examples: "26133,53225" gives "26133" and "53225", and an empty text
// gives no examples.
std::vector<std::string> ExamplesOf(const CountryFormat& country) {
  std::vector<std::string> examples;
  std::string_view rest = country.examples;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    examples.emplace_back(rest.substr(0, comma));
    // Without the npos test the last example would never be consumed: npos + 1 wraps to 0, and
    // substr(0) is the whole rest again.
    rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
  }
  return examples;
}

TEST(CountryFormats, HoldEveryCountryOfTheDataWithItsLatinFormat) {
  // The count is fixed, so a change in the data that adds or drops a country shows here and the
  // number has to be changed with it.
  EXPECT_EQ(CountryFormats().size(), 252U);
  const CountryFormat* germany = FindCountry("DE");
  ASSERT_NE(germany, nullptr);
  EXPECT_EQ(germany->name, "GERMANY");
  EXPECT_EQ(germany->format, "%N%n%O%n%A%n%Z %C");
  EXPECT_EQ(germany->postcode, "\\d{5}");
  EXPECT_EQ(FindCountry("JP")->format, "%N%n%O%n%A, %C, %S%n%Z");  // the ward or city kept, as Japan Post writes it
  EXPECT_EQ(FindCountry("CH")->format, "%O%n%N%n%A%nCH-%Z %C");
  EXPECT_TRUE(WritesInCapitals(*FindCountry("GB"), 'Z'));
  EXPECT_FALSE(WritesInCapitals(*FindCountry("CH"), 'C'));
  EXPECT_TRUE(WritesInCapitals(*FindCountry("DE"), 'C'));  // the data's default
  EXPECT_EQ(FindCountry("NA")->format, "%N%n%O%n%A%n%C%n%Z");
  EXPECT_EQ(FindCountry("AX")->format, "%O%n%N%n%A%nAX-%Z %C%n\xC3\x85LAND");
}

TEST(CountryFormats, FindACountryByAnyCommonName) {
  const std::vector<std::pair<std::string, std::string_view>> names = {
      {"Germany", "DE"},
      {"DE", "DE"},
      {"de", "DE"},
      {"Deutschland", "DE"},
      {"Bundesrepublik Deutschland", "DE"},
      {"GERMANY", "DE"},
      {"United Kingdom", "GB"},
      {"UK", "GB"},
      {"U.K.", "GB"},
      {"GB", "GB"},
      {"Great Britain", "GB"},
      {"Österreich", "AT"},
      {"Schweiz", "CH"},
      {"Suisse", "CH"},
      {"España", "ES"},
      {"Italia", "IT"},
      {"the Netherlands", "NL"},
      {"Nederland", "NL"},
      {"Belgique", "BE"},
      {"Danmark", "DK"},
      {"Sverige", "SE"},
      {"Norge", "NO"},
      {"Finland", "FI"},
      {"Suomi", "FI"},
      {"Ireland", "IE"},
      {"Canada", "CA"},
      {"Australia", "AU"},
      {"New Zealand", "NZ"},
      {"Japan", "JP"},
      {"Brasil", "BR"},
      {"México", "MX"},
      {"India", "IN"},
      {"USA", "US"},
      {"United States", "US"},
      {"  united   kingdom ", "GB"},
      {"Korea (Rep.)", "KR"},
      {"Channel Islands", "GG"},
  };
  for (const auto& [name, code] : names) {
    const CountryFormat* country = FindCountry(name);
    ASSERT_NE(country, nullptr) << name;
    EXPECT_EQ(country->code, code) << name;
  }
  // Names that must find nothing. "Germ" and "United" are only beginnings of known names: the
  // binary search stops at the next name in order, and the test for equality after it has to turn
  // that one down.
  for (const std::string name : {"", "Atlantis", "XX", "Germ", "United"}) {
    EXPECT_EQ(FindCountry(name), nullptr) << name;
  }
}

// The shapes and the expressions agree on every example of the data: each example is its
// own country's, and the countries found by shape are exactly those whose expression takes it.
TEST(PostcodeShape, EveryExampleFindsTheCountriesWhoseExpressionTakesIt) {
  // Compiled once, in table order, so that an expression's index is its country's index in
  // CountryFormats().
  std::vector<std::regex> expressions;
  for (const CountryFormat& country : CountryFormats()) {
    // A country without postcodes gets "$^", which matches no text but the empty one, so it is
    // never expected for an example.
    expressions.emplace_back(country.postcode.empty() ? "$^" : std::string(country.postcode));
  }
  size_t examples = 0;
  for (const CountryFormat& country : CountryFormats()) {
    for (const std::string& example : ExamplesOf(country)) {
      ++examples;
      EXPECT_TRUE(PostcodeFits(country, example)) << country.code << " " << example;
      std::vector<const CountryFormat*> expected;
      for (const CountryFormat& other : CountryFormats()) {
        // The pointer difference is the country's index, which picks its expression. Matches are
        // collected in table order, and the comparison of vectors below needs
        // CountriesWithPostcode to answer in that order too.
        if (std::regex_match(example, expressions[&other - CountryFormats().data()])) expected.push_back(&other);
      }
      EXPECT_EQ(CountriesWithPostcode(example), expected) << country.code << " " << example;
    }
  }
  // Keeps the test from passing on nothing: with an empty table, or examples that no longer split,
  // the loops above would check little or nothing.
  EXPECT_GT(examples, 400U);
}

TEST(PostcodeShape, FitsOnlyTheWholePostcodeInEitherCase) {
  // "NW1 6XE" and "QQ1 6XE" have one shape, AA9 9AA, as "H3Z 2Y7" and "D3Z 2Y7" share A9A 9A9, yet
  // the second of each pair must fail: for these countries the shape alone does not decide.
  // "1O115" has a letter O for the zero.
  const struct {
    std::string_view code;
    std::string postcode;
    bool fits;
  } cases[] = {
      {"DE", "10115", true},    {"DE", "1011", false},    {"DE", "101155", false},
      {"DE", "1O115", false},   {"GB", "NW1 6XE", true},  {"GB", "nw1 6xe", true},
      {"GB", "NW16XE", true},   {"GB", "QQ1 6XE", false}, {"GB", "NW1 6XEE", false},
      {"CA", "H3Z 2Y7", true},  {"CA", "D3Z 2Y7", false}, {"NL", "1234 AB", true},
      {"NL", "1234 A", false},  {"JP", "154-0023", true}, {"BR", "40301110", true},
      {"HK", "anything", true},  // no postcodes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PostcodeFits(*FindCountry(c.code), c.postcode), c.fits) << c.code << " " << c.postcode;
  }
}

TEST(PostcodeShape, FindsTheOneCountryOfAPostcodeOrNone) {
  EXPECT_EQ(PostcodeShapeOf("nw1 6XE"), "AA9 9AA");
  const std::vector<std::pair<std::string, std::string_view>> only = {
      {"NW1 6XE", "GB"},  {"EC1Y 8SY", "GB"},  {"H3Z 2Y7", "CA"},  {"k1a 0b1", "CA"}, {"1234 AB", "NL"},
      {"A65 F4E2", "IE"}, {"40301-110", "BR"}, {"2725-079", "PT"}, {"00-950", "PL"},
  };
  for (const auto& [postcode, code] : only) {
    const CountryFormat* country = OnlyCountryWithPostcode(postcode);
    ASSERT_NE(country, nullptr) << postcode;
    EXPECT_EQ(country->code, code) << postcode;
  }
  // Japan's "154-0023" is Costa Rica's shape too.
  for (const std::string postcode : {"10115", "2000", "", "ZZZ", "154-0023"}) {
    EXPECT_EQ(OnlyCountryWithPostcode(postcode), nullptr) << postcode;
  }
  EXPECT_GT(CountriesWithPostcode("10115").size(), 40U);
}

}  // namespace
}  // namespace labels
