// Whether a postcode is one its country's post issues, and which countries issue a postcode
// of a given shape, from the postcode patterns of core/postal/country_formats.h.
//
// A postcode's shape writes every digit as 9 and every letter as A: "NW1 6XE" is "AA9 9AA".
// The table holds every shape of each country's postcodes, so most postcodes are placed by
// their shape alone; the country's expression is run only where its postcodes are narrower
// than their shapes (the United Kingdom's areas, Canada's letters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/postal/country_formats.h"

namespace labels {

// The shape of a postcode, its letters taken in either case: "nw1 6xe" gives "AA9 9AA".
std::string PostcodeShapeOf(std::string_view postcode);

// Whether the whole postcode (in either case) is one of the country's; true for a country
// with no postcodes in the table.
bool PostcodeFits(const CountryFormat& country, std::string_view postcode);

// The countries that issue this postcode, in code order.
std::vector<const CountryFormat*> CountriesWithPostcode(std::string_view postcode);

// The one country that issues this postcode: nullptr when none does or several do
// ("NW1 6XE" is the United Kingdom's alone; "10115" is Germany's and many others').
const CountryFormat* OnlyCountryWithPostcode(std::string_view postcode);

}  // namespace labels
