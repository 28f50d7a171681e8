// An address abroad in a record, laid out by its country's format
// (core/postal/country_formats.h): the format's lines without the name and the company
// (which the record holds elsewhere) go on address 1 and address 2, the country's English
// name is the city state line, and the zip stays blank.
//
//   DE  "%A%n%Z %C"        MUSTERSTRASSE 12 / 10115 BERLIN / GERMANY
//   GB  "%A%n%C%n%Z"       221B Baker Street / LONDON, NW1 6XE / UNITED KINGDOM
//   CA  "%A%n%C %S %Z"     1 Main St / MONTREAL QC H3G 1A1 / CANADA
//
// The fields the format writes in capitals are written so, the postcode always. Text around
// an empty field goes with it: "CH-" only before a postcode, ", " only between two fields.
// Where the format has more than two lines they are joined by ", " in its order, the first
// line alone where the rest fits a line of 41 characters, else the first split that fits.
// The street's own lines are joined by ", " into the street's place.
//
// ReadAbroadLines takes two stored lines back into the fields that lay out as them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/postal/country_formats.h"

namespace labels {

struct AbroadAddress {
  std::vector<std::string> street;  // UTF-8, each trimmed
  std::string city, region, postcode;
};

struct AbroadLines {
  std::string address1, address2;
  std::string country;  // the city state line
  struct Note {
    char field;  // of "ACSZ"
    std::string text;
  };
  std::vector<Note> notes;  // what the format leaves out, a postcode not the country's
};

AbroadLines LayOutAbroad(const CountryFormat& country, const AbroadAddress& address);

// The address whose layout gives these two lines; none when no reading of the format does.
std::optional<AbroadAddress> ReadAbroadLines(const CountryFormat& country, std::string_view address1,
                                             std::string_view address2);

// Upper case as postal lines abroad are written: a letter of code page 437 as the code page
// has it (á has no capital there, and stays), one it lacks as its capital.
std::string PostalUpper(std::string_view text);

}  // namespace labels
