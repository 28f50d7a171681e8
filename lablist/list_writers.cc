/*
 * Turns label records into CSV rows and vCard cards, appended to the caller's string. For CSV,
 * ExportColumns names the columns and ExportValues fills a vector with a record's values in the
 * same order; AppendCsvRow makes a line of either, so with_status has to agree between the header
 * and its rows. AppendVcard goes from the record straight to a finished card, escaping each text
 * before AppendFolded breaks the line.
 */
#include "lablist/list_writers.h"

#include "core/files/list_entry.h"
#include "lablist/formula_guard.h"
#include "lablist/postal_parts.h"

namespace labels {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The need for quotes is judged on the bare value, and the guard's apostrophe goes inside them as
// part of the cell's text. Smith "Al", Jr becomes "Smith ""Al"", Jr".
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

// Takes one component at a time: a whole N or ADR value would have its separating semicolons
// escaped too.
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
  // The blank that opens a continuation line counts toward its 75 bytes, so later pieces hold 74:
  // 160 ASCII bytes go out as 75, 74 and 11. line[cut] is in range because the line is longer than
  // room here.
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

// Seven characters with no blank get their hyphen here: 5550123 with area 617 gives 617-555-0123.
// With both fields empty the result is empty, and the card gets no TEL line.
std::string PhoneText(const LabelRecord& record) {
  std::string area = ExportText(record, Field::kAreaCode);
  std::string number = ExportText(record, Field::kPhoneNumber);
  if (number.size() == 7 && number.find(' ') == std::string::npos)
    number = number.substr(0, 3) + "-" + number.substr(3);
  if (area.empty()) return number;
  return number.empty() ? area : area + "-" + number;
}

}  // namespace

std::vector<std::string> ExportColumns(bool with_status) {
  std::vector<std::string> columns;
  for (Field field : kColumnOrder) {
    if (field != Field::kStatus) columns.emplace_back(ColumnNameOf(field));
  }
  for (std::string_view column : kPostalPartColumns) columns.emplace_back(column);
  if (with_status) columns.emplace_back(ColumnNameOf(Field::kStatus));
  return columns;
}

void ExportValues(const LabelRecord& record, bool with_status, std::vector<std::string>& values) {
  // The status is left out of the loop and put last, hence the one less. The same vector can serve
  // row after row, since each slot is cleared or overwritten.
  values.resize(kFieldCount - 1 + kPostalPartCount + (with_status ? 1 : 0));
  AddressLines lines;  // the texts of the fields, kept for the parts
  size_t column = 0;
  for (Field field : kColumnOrder) {
    if (field == Field::kStatus) continue;
    std::string& value = values[column++];
    value.clear();
    AppendExportText(value, record, field);
    if (field == Field::kAddress1) lines.address1 = value;
    if (field == Field::kAddress2) lines.address2 = value;
    if (field == Field::kCityState) lines.city_state = value;
    if (field == Field::kZip) lines.zip = value;
  }
  for (std::string& part : PostalPartsOf(lines)) values[column++] = std::move(part);
  if (with_status) {
    values[column].clear();
    AppendExportText(values[column], record, Field::kStatus);
  }
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& values) {
  bool first = true;
  for (const std::string& value : values) {
    if (!first) out += ',';
    AppendCsvValue(out, value);
    first = false;
  }
  out += kCrLf;
}

void AppendVcard(std::string& out, const LabelRecord& record, bool with_status) {
  std::string last = ExportText(record, Field::kLastName);
  std::string first = ExportText(record, Field::kFirstName);
  std::string city_state = ExportText(record, Field::kCityState);
  std::string locality = city_state, region;
  size_t comma = city_state.rfind(", ");
  // Both sides of the comma must hold something: "Boston, MA" gives Boston and MA, while a text
  // that cannot be cut so stays whole as the locality, with an empty region.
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
    // Lines are escaped before they are joined, as VcardText would double the backslash of the \n
    // between them.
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
