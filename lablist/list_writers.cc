#include "lablist/list_writers.h"

#include "core/files/list_entry.h"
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
  AppendFolded(out, "ADR;TYPE=home:;" + VcardText(ExportText(record, Field::kAddress2)) + ";" +
                        VcardText(ExportText(record, Field::kAddress1)) + ";" + VcardText(locality) + ";" +
                        VcardText(region) + ";" + VcardText(ExportText(record, Field::kZip)) + ";");
  std::string phone = PhoneText(record);
  if (!phone.empty()) AppendFolded(out, "TEL;VALUE=text;TYPE=voice:" + VcardText(phone));
  if (with_status && record.status() != kActive)
    AppendFolded(out, "X-LABELS-STATUS:" + VcardText(ExportText(record, Field::kStatus)));
  out += "END:VCARD\r\n";
}

}  // namespace labels
