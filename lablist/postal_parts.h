// A record's address as its postal parts: the columns CSV export writes after the record's
// own lines, for programs that address mail by street, city, region, postcode and country,
// and that import compares with the lines again.
//
//   street       the street's lines, one value, joined by a line feed
//   city         region        postal_code        country
//
// An address abroad (its city state a country, its zip blank) gives the fields its country's
// format reads from its lines (abroad_layout.h), so that laying those out by the format
// makes the same lines; where no reading gives them, the lines are its street. An address at
// home gives its lines as the street, the city state cut at its last ", " into city and
// region, the zip as the postal code and no country.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/list_entry.h"
#include "core/ports/problem.h"
#include "core/postal/country_formats.h"
#include "lablist/abroad_layout.h"

namespace labels {

constexpr size_t kPostalPartCount = 5;
constexpr std::array<std::string_view, kPostalPartCount> kPostalPartColumns = {"street", "city", "region",
                                                                               "postal_code", "country"};
using PostalParts = std::array<std::string, kPostalPartCount>;  // in the order of the columns
// The fields whose lines give the parts.
constexpr std::array<Field, 4> kAddressLineFields = {Field::kAddress1, Field::kAddress2, Field::kCityState,
                                                     Field::kZip};

// A record's lines as list_entry.h's ExportText gives them.
struct AddressLines {
  std::string address1, address2, city_state, zip;
};
AddressLines AddressLinesOf(const LabelRecord& record);

// An address abroad: its lines read back by the country's format (the lines as its street
// when the format gives no reading), and the country as an import finds it again.
struct RecordAbroad {
  const CountryFormat* country;
  AbroadAddress address;
  std::string country_text;
};
std::optional<RecordAbroad> ReadAddressAbroad(const AddressLines& lines);
std::optional<RecordAbroad> ReadRecordAbroad(const LabelRecord& record);

PostalParts PostalPartsOf(const AddressLines& lines);

// The parts a row of lablist's own columns gives beside its lines, which the record does
// not take: where any is given and they are not what the lines give (a street's lines may
// end in CRLF), a note at the first that differs (a problem when strict) says so. Parts of
// an address abroad that lay out by the country's format as the lines themselves, nothing
// left out, are taken as theirs without reading the lines.
void CheckPostalParts(const ListEntry& entry, const std::array<SourceText, kPostalPartCount>& given, bool strict,
                      std::vector<Problem>& problems, std::vector<Problem>& notes);

}  // namespace labels
