/*
 * Builds the report's text one line at a time, along with the printer's mode codes. The functions
 * return strings without a line end, which the printing side adds. They keep no state, so they can
 * be called in any order.
 */
#include "labreport/report_lines.h"

#include <algorithm>

#include "common/number_format.h"

namespace labels {

std::string PrintMode(uint8_t mode) { return std::string("\x1b!") + static_cast<char>(mode); }

int TitleIndent(std::string_view company) {
  // Centres the title about column 34 of the double-width line.
  int length = static_cast<int>(company.size());
  // The 14 is the length of " MAILING LIST ". A 10-letter company gives 34 - 12 = 22 blanks; from
  // 54 letters on the result is 0, since a negative count would turn into a huge string size.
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

std::string ListingLine(int64_t record_number, const LabelRecord& record) {
  std::string_view phone = record.Get(Field::kPhoneNumber);
  std::string line;
  line.reserve(kListingLineLength);
  line += Hashes(static_cast<double>(record_number));
  line += "  ";
  for (Field field : {Field::kLastName, Field::kFirstName, Field::kAddress1, Field::kAddress2, Field::kCityState, Field::kZip}) {
    line += record.Get(field);
  }
  line += "  ";
  line += record.Get(Field::kAreaCode);
  line += " ";
  line += phone.substr(0, 3);
  line += "-";
  // Needs a phone of at least three characters, as substr throws when it starts past the end;
  // 5551234 prints as 555-1234.
  line += phone.substr(3);
  return line;
}

std::string SummaryLine(const labreport::ZipEntry& entry) {
  std::string line;
  line.reserve(kSummaryLineLength);
  line += entry.zip();
  line += "   ";
  line += entry.city_state();
  line += "   ";
  line += Hashes(entry.count);
  return line;
}

}  // namespace labels
