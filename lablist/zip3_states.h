// The states of the US zip codes by their first three digits (the ZIP3 prefix), and the
// two-letter codes of the states, districts, territories and military "states" (AA, AE, AP).
//
// Source: the prefixes by state of the USPS 3-Digit ZIP Code Prefix Matrix (Domestic Mail
// Manual, exhibit L002), as listed in Wikipedia's "List of ZIP Code prefixes". A prefix that
// lies in one state's range but serves another (005 for the IRS at Holtsville, NY; 055 for
// Andover, MA; 063 for Fishers Island, NY; 885 for El Paso, TX) is listed with both.
#pragma once

#include <string>
#include <string_view>

namespace labels {

// The codes a prefix belongs to ("IL"; "CT NY" for 063), empty for a prefix no state has.
std::string_view StatesOfZip3(int prefix);
// Whether a zip's state fits its first three digits; true for a prefix no state has
// (the table cannot say).
bool ZipFitsState(std::string_view zip, std::string_view state);
// "IL", "DC", "PR", "AE" ...: a code of the list, in upper case.
bool IsStateCode(std::string_view code);
// The state a city state line ends in, in upper case ("Springfield, il" gives "IL"); empty
// when its last word is no state's code ("ZURICH, ZH", "DOVER").
std::string StateOfCityState(std::string_view city_state);

}  // namespace labels
