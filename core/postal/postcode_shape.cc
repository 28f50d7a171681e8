/*
 * Places a postcode by finding its shape in a sorted table, and runs a country's regular
 * expression only where the shape does not settle the matter. PostcodeFits asks this for one
 * country, CountriesWithPostcode for every country listed under the shape, and
 * OnlyCountryWithPostcode reduces that list to a single answer. Both lookups are binary searches,
 * so kPostcodeShapes must stay sorted by shape, and its entries name a country by its position in
 * kCountryFormats.
 */
#include "core/postal/postcode_shape.h"

#include <algorithm>
#include <memory>
#include <regex>
#include <span>

#include "core/text/upper_case.h"

namespace labels {
namespace {

// Each country's expression, made when first needed (most postcodes never need one).
const std::regex& PostcodeExpression(const CountryFormat& country) {
  static std::vector<std::unique_ptr<std::regex>> expressions(kCountryFormatCount);
  // The index is a pointer difference, so country must be an element of kCountryFormats itself,
  // not a copy of one.
  std::unique_ptr<std::regex>& expression = expressions[&country - kCountryFormats];
  if (!expression) {
    expression = std::make_unique<std::regex>(country.postcode.begin(), country.postcode.end(),
                                              std::regex::ECMAScript | std::regex::optimize);
  }
  return *expression;
}

bool MatchesExpression(const CountryFormat& country, std::string_view postcode) {
  // Upper-casing first lets "nw1 6xe" be tested as "NW1 6XE"; regex_match then takes the whole
  // text, not a part of it.
  const std::string upper = Upper(postcode);
  return std::regex_match(upper, PostcodeExpression(country));
}

}  // namespace

std::string PostcodeShapeOf(std::string_view postcode) {
  std::string shape(postcode);
  for (char& c : shape) {
    if (c >= '0' && c <= '9') {
      c = '9';
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      c = 'A';
    }
  }
  return shape;
}

// The table's shapes of a country are every shape its expression takes, so a shape the table
// does not give it rules a postcode out without the expression.
bool PostcodeFits(const CountryFormat& country, std::string_view postcode) {
  if (country.postcode.empty()) return true;
  const std::string shape = PostcodeShapeOf(postcode);
  const std::span<const PostcodeShape> shapes(kPostcodeShapes, kPostcodeShapeCount);
  // The comparison looks at the shape alone, so the 0 is a mere filler and the range covers all
  // countries with that shape.
  const auto [first, last] =
      std::equal_range(shapes.begin(), shapes.end(), PostcodeShape{shape, 0},
                       [](const PostcodeShape& a, const PostcodeShape& b) { return a.shape < b.shape; });
  const auto index = static_cast<uint16_t>(&country - kCountryFormats);
  if (std::none_of(first, last, [&](const PostcodeShape& entry) { return entry.country == index; })) return false;
  return country.postcode_by_shape || MatchesExpression(country, postcode);
}

std::vector<const CountryFormat*> CountriesWithPostcode(std::string_view postcode) {
  const std::string shape = PostcodeShapeOf(postcode);
  const std::span<const PostcodeShape> shapes(kPostcodeShapes, kPostcodeShapeCount);
  const auto [first, last] =
      std::equal_range(shapes.begin(), shapes.end(), PostcodeShape{shape, 0},
                       [](const PostcodeShape& a, const PostcodeShape& b) { return a.shape < b.shape; });
  std::vector<const CountryFormat*> countries;
  for (auto entry = first; entry != last; ++entry) {
    const CountryFormat& country = kCountryFormats[entry->country];
    // Compares with the last country added only, so repeated entries must be neighbours to be
    // dropped.
    if (!countries.empty() && countries.back() == &country) continue;
    if (country.postcode_by_shape || MatchesExpression(country, postcode)) countries.push_back(&country);
  }
  return countries;
}

const CountryFormat* OnlyCountryWithPostcode(std::string_view postcode) {
  const std::vector<const CountryFormat*> countries = CountriesWithPostcode(postcode);
  return countries.size() == 1 ? countries.front() : nullptr;
}

}  // namespace labels
