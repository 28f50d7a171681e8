#include "lablist/zip_reading.h"

#include <algorithm>
#include <cctype>

namespace labels {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ReadZipCode ReadZip(std::string_view text, bool united_states) {
  ReadZipCode read{std::string(text), ""};
  bool plus_four = (text.size() == 10 && (text[5] == '-' || text[5] == ' ') && AllDigits(text.substr(0, 5)) &&
                    AllDigits(text.substr(6))) ||
                   (text.size() == 9 && AllDigits(text));
  if (plus_four) {
    read.zip = std::string(text.substr(0, 5));
    read.note = "ZIP+4 \"" + std::string(text) + "\" stored as its five digits " + read.zip;
  } else if (united_states && text.size() == 4 && AllDigits(text)) {
    read.zip = "0" + std::string(text);
    read.note = "\"" + std::string(text) +
                "\" has four digits, as when a spreadsheet takes the leading zero off; "
                "stored as " +
                read.zip;
  }
  return read;
}

bool NamesUnitedStates(std::string_view country) {
  std::string letters;
  for (char c : country) {
    if (std::isalpha(static_cast<unsigned char>(c)))
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return letters.empty() || letters == "US" || letters == "USA" || letters == "UNITEDSTATES" ||
         letters == "UNITEDSTATESOFAMERICA" || letters == "AMERICA";
}

}  // namespace labels
