/*
 * Normalizes what an address says of its zip, state and country. ReadZip shortens a ZIP+4 or
 * restores lost leading zeros, and explains each change in a note; it relies on the caller for the
 * state, which StateCodeOf can supply from a code or a full name. Text that no rule fits comes
 * back unchanged or as an empty code.
 */
#include "lablist/zip_reading.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "core/postal/postal_tables.h"
#include "core/text/upper_case.h"
#include "lablist/zip3_states.h"

namespace labels {
namespace {

// all_of is true for no characters, so empty text is refused separately. The unsigned char
// parameter keeps isdigit defined for bytes above 127.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ReadZipCode ReadZip(std::string_view text, std::string_view state) {
  bool plus_four = (text.size() == 10 && (text[5] == '-' || text[5] == ' ') && AllDigits(text.substr(0, 5)) &&
                    AllDigits(text.substr(6))) ||
                   (text.size() == 9 && AllDigits(text));
  if (plus_four) {
    std::string_view zip = text.substr(0, 5);
    std::string note;
    note.reserve(text.size() + 64);  // and the name of the field its note begins with
    note.append(std::string_view("ZIP+4 \""))
        .append(text)
        .append(std::string_view("\" stored as its five digits "))
        .append(zip);
    return {std::string(zip), std::move(note)};
  }
  ReadZipCode read{std::string(text), ""};
  if (state.empty() || (text.size() != 3 && text.size() != 4) || !AllDigits(text)) return read;
  std::string padded(5 - text.size(), '0');
  padded.append(text);
  // ZipFitsState also says yes to a prefix without a state, so that case is excluded first. "2139"
  // with MA becomes "02139", whose prefix 021 is in MA, and is accepted; with RI it stays "2139".
  if (StatesOfZip3(std::stoi(padded.substr(0, 3))).empty() || !ZipFitsState(padded, state)) return read;
  read.zip = padded;
  read.note.append("\"").append(text).append("\" has ").append(std::to_string(text.size()));
  read.note.append(" digits, as when a spreadsheet takes the leading zeros off; stored as ").append(padded);
  return read;
}

std::string StateCodeOf(std::string_view region) {
  if (IsStateCode(region)) return std::string(region);  // most regions, as written
  std::string upper = Upper(region);
  size_t first = upper.find_first_not_of(' '), last = upper.find_last_not_of(' ');
  if (first == std::string::npos) return "";
  upper = upper.substr(first, last - first + 1);
  if (IsStateCode(upper)) return upper;
  std::optional<std::string_view> code = StateAbbreviation(upper);
  return code ? std::string(*code) : "";
}

bool NamesUnitedStates(std::string_view country) {
  if (country == "United States") return true;  // as the address books write it, found at once
  constexpr std::string_view kLongest = "UNITEDSTATESOFAMERICA";
  char kept[kLongest.size()];
  size_t count = 0;
  for (char c : country) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') continue;
    // Keeps the writes inside kept, which has room for exactly the longest name. Only letters
    // count towards it, so "U.S.A." is compared as "USA".
    if (count == kLongest.size()) return false;  // more letters than any name of the US
    kept[count++] = c;
  }
  std::string_view letters(kept, count);
  // A country without letters counts as the United States, the empty one included.
  return letters.empty() || letters == "US" || letters == "USA" || letters == "UNITEDSTATES" || letters == kLongest ||
         letters == "AMERICA";
}

}  // namespace labels
