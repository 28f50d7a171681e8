// The standard (Publication 28) forms of an address's lines, from the rules that need no
// postal data: upper case; no punctuation but a hyphen or slash between digits (a ZIP+4,
// "1/2", a hyphenated house number) and "&", "#" a word of its own; and on a delivery line (one
// that begins with a house number, a PO box, a rural route or a unit designator) the
// street suffix, the directionals and the secondary unit designator in their standard
// abbreviations (postal_tables.h). The state of the city line becomes its two letters.
//
// What each word is follows from where it stands, not from the word alone:
//   - the suffix is the last word of the street before a post-directional or the unit, and
//     only when a name word comes before it: "123 NORTH ST", "123 ST JAMES PL" (only PL is
//     a suffix here), "12 PARK AVENUE" gives "12 PARK AVE";
//   - a directional is a pre-directional only when a name word follows it before the
//     suffix ("123 NORTH MAIN STREET" gives "123 N MAIN ST", "123 NORTH ST" stays), and a
//     post-directional only right after a suffix;
//   - a unit designator is the next to last word followed by its range ("APT 4", "# 4";
//     the range holds a digit or is one letter), or a stand-alone designator ("REAR") last
//     after a suffix;
//   - the state is the part of the city line after its last comma, or its last words when
//     a city name comes before them ("HARTFORD CONNECTICUT" gives "HARTFORD CT"; a city
//     line "WASHINGTON" stays a city).
// Lines that are no delivery line (a company, "C/O ...") get upper case and the punctuation
// rule only. What needs the postal data this suite does not have is not done: ZIP+4, the
// delivery point, the city name the ZIP Code's file prefers, a CASS-certified check.
//
// Bytes are code page 437, as a record holds them: a letter above 127 takes the code page's
// capital where it has one (cp437_case.h), else stays as it is. "&" stays, as a company's
// name has it ("CHEN & ASSOCIATES LLP").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/postal/contact_match.h"

namespace labels {

// A delivery line's words in their standard forms, and where its unit designator is.
struct StandardWords {
  std::vector<std::string> words;
  size_t unit = std::string::npos;  // index of the designator ("APT", "#") in words
};

StandardWords StandardAddressWords(std::string_view line);
// The words joined by one blank.
std::string StandardAddressLine(std::string_view line);
std::string StandardCityLine(std::string_view line);

// Whether a record's city line is the country of an address abroad: its zip is blank and the
// line names no state and ends in no ZIP Code ("DENMARK", "UNITED KINGDOM"). Such an
// address is written as its country writes it, so it has no standard form here.
bool HasCountryLine(std::string_view city_line, std::string_view zip);

// The street forms that make two writings of one address equal (contact_match.h): the
// standard words, every unit designator as "#", so "123 North Main Street Apt 4",
// "123 N MAIN ST #4" and "123 N. Main St., Apartment 4" have one key.
const AddressForms& StandardAddressForms();

}  // namespace labels
