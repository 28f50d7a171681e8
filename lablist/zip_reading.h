// A zip as address books and spreadsheets give it, into the record's five characters:
//
//   "60661-2511", "60661 2511", "606612511"   ZIP+4: the five digits, with a note
//   "2139" (a US address)                     a leading zero a spreadsheet took off: "02139",
//                                             with a note; only for an address whose country
//                                             is empty or the US, as Swiss, Austrian, Danish
//                                             and Australian codes have four digits, and whose
//                                             state is one (so "ZURICH, ZH" or a city alone
//                                             keeps its four digits)
//   anything else                             as it is
#pragma once

#include <string>
#include <string_view>

namespace labels {

struct ReadZipCode {
  std::string zip;
  std::string note;  // empty when the zip is as it was written
};

// united_states: the address is in the US, its state named.
ReadZipCode ReadZip(std::string_view text, bool united_states);

// Whether a country names the United States ("", "US", "USA", "United States", "U.S.A." ...).
bool NamesUnitedStates(std::string_view country);

}  // namespace labels
