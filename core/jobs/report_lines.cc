/*
 * Builds the report's text lines. The listing and summary lines come from a chain of writes into
 * the caller's buffer: each step returns the end of what it wrote, and the next step starts there.
 * The string versions run the same chain over a local buffer and copy the result, so both forms
 * give the same bytes.
 */
#include "core/jobs/report_lines.h"

#include <algorithm>
#include <cstring>

#include "core/text/number_format.h"
#include "core/text/printed_bytes.h"

namespace labels {

std::string PrintMode(uint8_t mode) { return std::string("\x1b!") + static_cast<char>(mode); }

int TitleIndent(std::string_view company) {
  // Centres the title about column 34 of the double-width line.
  int length = static_cast<int>(company.size());
  // The 14 is the length of " MAILING LIST ". A 10-byte name gives 34 - 24 / 2 = 22 blanks, and so
  // does an 11-byte name, as 25 / 2 rounds down to 12. From 54 bytes on the result is 0; without
  // max, a longer name would hand TitleLine a negative count.
  return std::max(0, 34 - (length + 14) / 2);
}

std::string TitleLine(std::string_view company) {
  return std::string(TitleIndent(company), ' ') + std::string(company) + " MAILING LIST ";
}

std::string PreparedByLine(std::string_view date, std::string_view time, int page) {
  std::string line(88, ' ');
  line += kPreparer;
  line.append(50, ' ');
  line += date;
  line += " / ";
  line += time;
  line += "   PAGE ";
  line += PlainNumber(page);
  return line;
}

namespace {

std::string_view FieldOf(std::string_view record, Field field) {
  return record.substr(LayoutOf(field).offset, WidthOf(field));
}

char* PutText(char* to, std::string_view text) {
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

}  // namespace

char* PutListingLine(char* to, int64_t record_number, std::string_view record) {
  to = PutText(PutHashes(to, record_number), "  ");
  // Last name to city state stand together in the record, the zip after them.
  constexpr size_t kFirst = LayoutOf(Field::kLastName).offset;
  // One copy takes five fields up to the area code, 13 + 27 + 41 + 41 + 31 = 153 bytes, so it
  // relies on their order in the record.
  to = CopyPrinted(to, record.substr(kFirst, LayoutOf(Field::kAreaCode).offset - kFirst));
  to = PutText(CopyPrinted(to, FieldOf(record, Field::kZip)), "  ");
  to = PutText(CopyPrinted(to, FieldOf(record, Field::kAreaCode)), " ");
  std::string_view phone = FieldOf(record, Field::kPhoneNumber);
  to = PutText(CopyPrinted(to, phone.substr(0, 3)), "-");
  return CopyPrinted(to, phone.substr(3));
}

char* PutSummaryLine(char* to, std::string_view zip, std::string_view city_state, int count) {
  to = PutText(CopyPrinted(to, zip), "   ");
  to = PutText(CopyPrinted(to, city_state), "   ");
  return PutHashes(to, count);
}

std::string ListingLine(int64_t record_number, const LabelRecord& record) {
  char line[kLongestLine];
  return std::string(line, PutListingLine(line, record_number, record.bytes()));
}

std::string SummaryLine(std::string_view zip, std::string_view city_state, int count) {
  char line[kLongestLine];
  return std::string(line, PutSummaryLine(line, zip, city_state, count));
}

}  // namespace labels
