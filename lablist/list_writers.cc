#include "lablist/list_writers.h"

#include "core/files/list_entry.h"
#include "core/postal/address_standard.h"
#include "lablist/abroad_layout.h"
#include "lablist/formula_guard.h"

namespace labels {
namespace {

constexpr std::string_view kCrLf = "\r\n";

void AppendCsvValue(std::string& out, std::string_view value) {
  bool quoted = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  const char* guard = NeedsFormulaGuard(value) ? "'" : "";
  if (!quoted) {
    out += guard;
    out += value;
    return;
  }
  out += '"';
  out += guard;
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string VcardText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == ',' || c == ';') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Appends a content line folded at 75 bytes, never inside a UTF-8 sequence.
void AppendFolded(std::string& out, std::string_view line) {
  constexpr size_t kWidth = 75;
  size_t room = kWidth;
  while (line.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += line.substr(0, cut);
    out += kCrLf;
    out += ' ';
    line.remove_prefix(cut);
    room = kWidth - 1;
  }
  out += line;
  out += kCrLf;
}

std::string PhoneText(const LabelRecord& record) {
  std::string area = ExportText(record, Field::kAreaCode);
  std::string number = ExportText(record, Field::kPhoneNumber);
  if (number.size() == 7 && number.find(' ') == std::string::npos)
    number = number.substr(0, 3) + "-" + number.substr(3);
  if (area.empty()) return number;
  return number.empty() ? area : area + "-" + number;
}

}  // namespace

std::optional<RecordAbroad> ReadRecordAbroad(const LabelRecord& record) {
  std::string city_state = ExportText(record, Field::kCityState);
  if (!HasCountryLine(city_state, record.Get(Field::kZip))) return std::nullopt;
  // A name the data gives two countries ("CHANNEL ISLANDS": Guernsey and Jersey) is the one
  // whose format reads the lines, given back by its code where the name finds the other.
  std::vector<const CountryFormat*> named;
  for (const CountryFormat& country : CountryFormats()) {
    if (country.name == city_state) named.push_back(&country);
  }
  if (named.empty()) {
    const CountryFormat* found = FindCountry(city_state);
    if (!found) return std::nullopt;
    named.push_back(found);
  }
  std::string address1 = ExportText(record, Field::kAddress1), address2 = ExportText(record, Field::kAddress2);
  for (const CountryFormat* country : named) {
    if (country->code == "US") return std::nullopt;
    if (std::optional<AbroadAddress> read = ReadAbroadLines(*country, address1, address2)) {
      return RecordAbroad{country, *read, FindCountry(city_state) == country ? city_state : std::string(country->code)};
    }
  }
  AbroadAddress as_stored;
  for (const std::string& line : {address1, address2}) {
    if (!line.empty()) as_stored.street.push_back(line);
  }
  return RecordAbroad{named.front(), as_stored, city_state};
}

void AppendCsvHeader(std::string& out, bool with_status) {
  bool first = true;
  for (Field field : kColumnOrder) {
    if (field == Field::kStatus && !with_status) continue;
    if (!first) out += ',';
    out += ColumnNameOf(field);
    first = false;
  }
  out += kCrLf;
}

void AppendCsvRow(std::string& out, const LabelRecord& record, bool with_status) {
  std::string value;
  bool first = true;
  for (Field field : kColumnOrder) {
    if (field == Field::kStatus && !with_status) continue;
    if (!first) out += ',';
    first = false;
    value.clear();
    AppendExportText(value, record, field);
    AppendCsvValue(out, value);
  }
  out += kCrLf;
}

void AppendVcard(std::string& out, const LabelRecord& record, bool with_status) {
  std::string last = ExportText(record, Field::kLastName);
  std::string first = ExportText(record, Field::kFirstName);
  std::string city_state = ExportText(record, Field::kCityState);
  std::string locality = city_state, region;
  size_t comma = city_state.rfind(", ");
  if (comma != std::string::npos && comma > 0 && comma + 2 < city_state.size()) {
    locality = city_state.substr(0, comma);
    region = city_state.substr(comma + 2);
  }
  out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  AppendFolded(out, "FN:" + VcardText(first.empty() ? last : last.empty() ? first : first + " " + last));
  AppendFolded(out, "N:" + VcardText(last) + ";" + VcardText(first) + ";;;");
  if (std::optional<RecordAbroad> abroad = ReadRecordAbroad(record)) {
    const AbroadAddress& address = abroad->address;
    std::string street;
    for (const std::string& line : address.street) street += (street.empty() ? "" : "\\n") + VcardText(line);
    AppendFolded(out, "ADR;TYPE=home:;;" + street + ";" + VcardText(address.city) + ";" + VcardText(address.region) +
                          ";" + VcardText(address.postcode) + ";" + VcardText(abroad->country_text));
  } else {
    AppendFolded(out, "ADR;TYPE=home:;" + VcardText(ExportText(record, Field::kAddress2)) + ";" +
                          VcardText(ExportText(record, Field::kAddress1)) + ";" + VcardText(locality) + ";" +
                          VcardText(region) + ";" + VcardText(ExportText(record, Field::kZip)) + ";");
  }
  std::string phone = PhoneText(record);
  if (!phone.empty()) AppendFolded(out, "TEL;VALUE=text;TYPE=voice:" + VcardText(phone));
  if (with_status && record.status() != kActive)
    AppendFolded(out, "X-LABELS-STATUS:" + VcardText(ExportText(record, Field::kStatus)));
  out += "END:VCARD\r\n";
}

}  // namespace labels
