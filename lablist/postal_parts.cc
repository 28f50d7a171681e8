/*
 * Turns a record's four address lines into street, city, region, postal code and country, and
 * compares such parts from an imported row with the lines. ReadAddressAbroad decides first whether
 * the lines are an address abroad; PostalPartsOf takes its reading or, without one, cuts the lines
 * as an address at home. CheckPostalParts first tries the opposite way, laying the given parts out
 * as lines, and calls PostalPartsOf only when that does not match. A difference adds a note or a
 * problem and changes no line.
 */
#include "lablist/postal_parts.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/postal/address_standard.h"
#include "core/text/quoted_value.h"

namespace labels {

AddressLines AddressLinesOf(const LabelRecord& record) {
  return {ExportText(record, Field::kAddress1), ExportText(record, Field::kAddress2),
          ExportText(record, Field::kCityState), ExportText(record, Field::kZip)};
}

std::optional<RecordAbroad> ReadAddressAbroad(const AddressLines& lines) {
  const std::string& city_state = lines.city_state;
  if (!HasCountryLine(city_state, lines.zip)) return std::nullopt;
  // A name the data gives two countries ("CHANNEL ISLANDS": Guernsey and Jersey) is the one
  // whose format reads the lines, given back by its code where the name finds the other.
  static const std::unordered_map<std::string_view, std::vector<const CountryFormat*>> countries_named = [] {
    // The map keeps pointers into CountryFormats(), so that table must stay in place as long as
    // this static map, which is built once.
    std::unordered_map<std::string_view, std::vector<const CountryFormat*>> by_name;
    for (const CountryFormat& country : CountryFormats()) by_name[country.name].push_back(&country);
    return by_name;
  }();
  std::vector<const CountryFormat*> named;
  if (auto it = countries_named.find(city_state); it != countries_named.end()) named = it->second;
  // Only an exact name finds all its countries in the map; any other form goes to FindCountry,
  // which gives one country or none.
  if (named.empty()) {
    const CountryFormat* found = FindCountry(city_state);
    if (!found) return std::nullopt;
    named.push_back(found);
  }
  for (const CountryFormat* country : named) {
    if (country->code == "US") return std::nullopt;
    if (std::optional<AbroadAddress> read = ReadAbroadLines(*country, lines.address1, lines.address2)) {
      return RecordAbroad{country, *read, FindCountry(city_state) == country ? city_state : std::string(country->code)};
    }
  }
  // No format read the lines, so the first country of the name is kept and each line that is not
  // empty becomes street.
  AbroadAddress as_stored;
  for (const std::string& line : {lines.address1, lines.address2}) {
    if (!line.empty()) as_stored.street.push_back(line);
  }
  return RecordAbroad{named.front(), as_stored, city_state};
}

std::optional<RecordAbroad> ReadRecordAbroad(const LabelRecord& record) {
  return ReadAddressAbroad(AddressLinesOf(record));
}

PostalParts PostalPartsOf(const AddressLines& lines) {
  PostalParts parts;
  auto add_line = [&](const std::string& line) {
    if (line.empty()) return;
    if (!parts[0].empty()) parts[0] += '\n';
    parts[0] += line;
  };
  if (std::optional<RecordAbroad> abroad = ReadAddressAbroad(lines)) {
    for (const std::string& line : abroad->address.street) add_line(line);
    parts[1] = abroad->address.city;
    parts[2] = abroad->address.region;
    parts[3] = abroad->address.postcode;
    parts[4] = abroad->country_text;
    return parts;
  }
  add_line(lines.address1);
  add_line(lines.address2);
  const std::string& city_state = lines.city_state;
  // The last comma counts: "WINSTON, SALEM, NC" gives "WINSTON, SALEM" and "NC". Text must stand
  // on both sides: in "DOVER, " the comma is at 5 and the size is 7, so the whole text becomes the
  // city.
  size_t comma = city_state.rfind(", ");
  if (comma != std::string::npos && comma > 0 && comma + 2 < city_state.size()) {
    parts[1] = city_state.substr(0, comma);
    parts[2] = city_state.substr(comma + 2);
  } else {
    parts[1] = city_state;
  }
  parts[3] = lines.zip;
  return parts;
}

namespace {

std::string WithLineFeeds(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    // A carriage return is dropped only before a line feed; one alone stays.
    if (text[at] != '\r' || at + 1 >= text.size() || text[at + 1] != '\n') out += text[at];
  }
  return out;
}

// A street's lines as one line of a message.
std::string OnOneLine(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, " / ");
  return text;
}

// Whether the parts of an address abroad lay out by their country's format as its lines, with
// nothing left out: then the record is the same whichever is taken, and no reading of the
// lines (the dear part of the check) is needed.
bool LayOutAsTheLines(const AddressLines& lines, const PostalParts& given) {
  if (!HasCountryLine(lines.city_state, lines.zip)) return false;
  const CountryFormat* country = FindCountry(given[4]);
  if (!country || country->code == "US") return false;
  AbroadAddress address;
  for (size_t start = 0; start < given[0].size();) {
    // After the last line feed find gives npos, and min turns it into the text's end. "A\nB" gives
    // 0 to 1, then 2 to 3, and start 4 ends the loop; a line feed at the very end adds no empty
    // line.
    size_t end = std::min(given[0].find('\n', start), given[0].size());
    address.street.push_back(given[0].substr(start, end - start));
    start = end + 1;
  }
  address.city = given[1];
  address.region = given[2];
  address.postcode = given[3];
  AbroadLines laid = LayOutAbroad(*country, address);
  return laid.notes.empty() && laid.address1 == lines.address1 && laid.address2 == lines.address2 &&
         laid.country == lines.city_state;
}

}  // namespace

void CheckPostalParts(const ListEntry& entry, const std::array<SourceText, kPostalPartCount>& given, bool strict,
                      std::vector<Problem>& problems, std::vector<Problem>& notes) {
  // A row with no parts asks for no check, but once one is given all five are compared, so an
  // empty part can differ too.
  if (std::all_of(given.begin(), given.end(), [](const SourceText& part) { return part.text.empty(); })) return;
  const AddressLines lines = {entry[Field::kAddress1].text, entry[Field::kAddress2].text, entry[Field::kCityState].text,
                              entry[Field::kZip].text};
  PostalParts texts;
  for (size_t i = 0; i < kPostalPartCount; ++i) texts[i] = i == 0 ? WithLineFeeds(given[i].text) : given[i].text;
  if (LayOutAsTheLines(lines, texts)) return;
  const PostalParts parts = PostalPartsOf(lines);
  for (size_t i = 0; i < kPostalPartCount; ++i) {
    const std::string& text = texts[i];
    if (text == parts[i]) continue;
    const std::string column(kPostalPartColumns[i]);
    (strict ? problems : notes)
        .push_back({given[i].line, given[i].column,
                    column + ": " + QuotedValue(OnOneLine(text)) + " is not the " + column +
                        " the address lines give (" + QuotedValue(OnOneLine(parts[i])) +
                        "); the record takes address_1, address_2, city_state and zip as they are"});
    // Only the first part that differs is reported, at its own cell.
    return;
  }
}

}  // namespace labels
