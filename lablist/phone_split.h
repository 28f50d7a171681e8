// A telephone number written the way address books write them ("+1 (217) 555-0143",
// "217-555-0143", "555 0143") split into the record's area code (3) and phone number (7):
// only the digits count; 10 digits are an area code and a number, 11 beginning with 1 the
// same after the country code, 7 or fewer a number alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace labels {

struct SplitPhone {
  std::string area_code;
  std::string number;
};

// Nothing when the digits fit neither form; an empty text gives two empty parts.
std::optional<SplitPhone> SplitPhoneNumber(std::string_view text);

}  // namespace labels
