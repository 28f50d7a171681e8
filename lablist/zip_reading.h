// A zip as address books and spreadsheets give it, into the record's five characters:
//
//   "60661-2511", "60661 2511", "606612511"   ZIP+4: the five digits, with a note
//   "2139", "601" (a US address)              leading zeros a spreadsheet took off: "02139",
//                                             "00601", with a note; only for an address in a
//                                             US state (its country empty or the US) whose
//                                             first three digits the padded zip then has
//                                             (lablist/zip3_states.h), so "ZURICH, ZH" 8001 or
//                                             "DOVER, DE" 1990 keep what they have
//   anything else                             as it is
#pragma once

#include <string>
#include <string_view>

namespace labels {

struct ReadZipCode {
  std::string zip;
  std::string note;  // empty when the zip is as it was written
};

// state: the two letters of the address's US state, or empty for an address elsewhere.
ReadZipCode ReadZip(std::string_view text, std::string_view state);

// The two letters of a US state written as them or as its name ("il", "Illinois"), or empty.
std::string StateCodeOf(std::string_view region);

// Whether a country names the United States ("", "US", "USA", "United States", "U.S.A." ...).
bool NamesUnitedStates(std::string_view country);

}  // namespace labels
