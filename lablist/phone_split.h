// A telephone number written the way address books write them ("+1 (217) 555-0143",
// "217-555-0143", "555 0143") split into the record's area code (3) and phone number (7):
// only the digits count; 10 digits are an area code and a number, 11 beginning with 1 the
// same after the country code, 7 or fewer a number alone.
//
// A number of another country ("+45 33 12 34 56", "0049 30 1234567", "011 44 20 7946 0958")
// or one of more than ten digits is left out whole with a note: it is never stored as a US
// number. Any other number is split as far as its digits go, and the note names what is
// left out, since a label never needs the phone: an extension ("(404) 555-0165 ext. 12":
// 404, 5550165, "ext. 12" left out). A text with no digit is left out whole.
#pragma once

#include <string>
#include <string_view>

namespace labels {

struct SplitPhone {
  std::string area_code;
  std::string number;
  std::string note;  // empty when the number fits as it is
};

// An empty text gives two empty parts.
SplitPhone SplitPhoneNumber(std::string_view text);

}  // namespace labels
