/*
 * Cuts the stream into lines and reads each by its place in the report, handing what it finds to
 * the sink. Feed joins chunks into lines, Line strips the form feed and mode commands, and
 * ReadLine picks the parser from the flags that earlier lines left: title, prepared-by line,
 * section name, then body lines until the next form feed. A line that does not fit sets failed_,
 * after which Feed ignores its input. Finish comes last and gives the verdict.
 */
#include "labpdf/report_reader.h"

#include <algorithm>

#include "core/jobs/report_lines.h"

namespace labels {
namespace {

constexpr std::string_view kTitleEnd = " MAILING LIST ";
constexpr std::string_view kPageMark = "   PAGE ";
constexpr std::string_view kEndOfFile = "END OF FILE";
constexpr std::string_view kCitySummary = "CITY SUMMARY";
constexpr std::string_view kZipSummary = "ZIP CODE SUMMARY";
// The bytes of a listing line after its record number.
constexpr size_t kListingAfterNumber = kListingLineLength - 4;
// Where the count starts in a summary line. A count wider than four columns makes the line longer
// without moving its start.
constexpr size_t kSummaryAfterCount = kSummaryLineLength - 4;

bool IsReportMode(uint8_t mode) {
  return mode == kTitleMode || mode == kPreparedByMode || mode == kSummaryHeadingMode || mode == kListingMode ||
         mode == kSummaryMode;
}

bool AllOf(std::string_view text, char c) { return text.find_first_not_of(c) == std::string_view::npos; }

// A number right-justified in its field ("####", or wider when it needs more columns).
bool ReadHashes(std::string_view field, int64_t& number) {
  size_t first = field.find_first_not_of(' ');
  // Eighteen digits always fit in int64_t, so the sum below cannot overflow. A field of blanks is
  // no number.
  if (first == std::string_view::npos || field.size() - first > 18) return false;
  number = 0;
  for (char c : field.substr(first)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

bool HasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    unsigned char code = static_cast<unsigned char>(c);
    return code < 32 || code == 127;
  });
}

// A listing line as PutListingLine writes it; the record rebuilt from its fields.
bool ReadListing(std::string_view line, int64_t& number, LabelRecord& record) {
  if (line.size() < kListingLineLength) return false;
  // What follows the number has a fixed length, so extra length belongs to the number: a line two
  // bytes over kListingLineLength has a number six columns wide.
  size_t digits = line.size() - kListingAfterNumber;
  std::string_view rest = line.substr(digits);
  constexpr size_t kFirst = LayoutOf(Field::kLastName).offset;
  constexpr size_t kNames = LayoutOf(Field::kAreaCode).offset - kFirst;  // last name to city state
  constexpr size_t kZip = 2 + kNames, kArea = kZip + 5 + 2, kPhone = kArea + 3 + 1;
  if (!ReadHashes(line.substr(0, digits), number) || rest.substr(0, 2) != "  " || rest.substr(kZip + 5, 2) != "  " ||
      rest[kArea + 3] != ' ' || rest[kPhone + 3] != '-') {
    return false;
  }
  // The fields go back in the record's own order, which is not the printed one: the zip, printed
  // before the phone, comes last, and the phone loses its dash.
  std::string bytes(1, kActive);
  bytes += rest.substr(2, kNames);
  bytes += rest.substr(kArea, 3);
  bytes += rest.substr(kPhone, 3);
  bytes += rest.substr(kPhone + 4, 4);
  bytes += rest.substr(kZip, 5);
  record = LabelRecord(bytes);
  return true;
}

}  // namespace

void ReportReader::Feed(std::string_view bytes) {
  while (!bytes.empty() && !failed_) {
    size_t end = bytes.find('\n');
    std::string_view piece = bytes.substr(0, end);
    // Checked before appending, so a stream without line ends cannot grow line_ past kLongestLine.
    if (line_.size() + piece.size() > kLongestLine) {
      failed_ = true;
      return;
    }
    line_.append(piece);
    if (end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
    // The CR is looked for in line_, not in piece, because it may have come at the end of the
    // chunk before.
    if (line_.empty() || line_.back() != '\r') {
      failed_ = true;
      return;
    }
    line_.pop_back();
    Line(line_);
    line_.clear();
  }
}

void ReportReader::Line(std::string_view line) {
  bool new_page = !line.empty() && line.front() == '\f';
  if (new_page) line.remove_prefix(1);
  while (line.size() >= 3 && line[0] == '\x1b' && line[1] == '!') {
    if (!IsReportMode(static_cast<uint8_t>(line[2]))) {
      failed_ = true;
      return;
    }
    line.remove_prefix(3);
  }
  // The commands at the front are gone by now, so an ESC or form feed further in fails here. A
  // form feed may only begin a title line.
  if (HasControlByte(line) || (new_page && !line.ends_with(kTitleEnd))) {
    failed_ = true;
    return;
  }
  if (!ReadLine(line, new_page)) failed_ = true;
}

bool ReportReader::ReadLine(std::string_view line, bool new_page) {
  if (title_pending_) return ReadPreparedBy(line);
  if (new_page) {
    std::string_view company = line.substr(0, line.size() - kTitleEnd.size());
    // For a company of blanks alone the find gives npos, and min turns that into removing them
    // all, leaving an empty name.
    company.remove_prefix(std::min(company.find_first_not_of(' '), company.size()));
    heading_ = ReportHeading{std::string(company), "", "", 0};
    title_pending_ = true;
    return true;
  }
  if (in_heading_) return ReadSectionName(line);
  return ReadBody(line);
}

bool ReportReader::ReadPreparedBy(std::string_view line) {
  // The prepared-by line: 88 blanks, the preparer, 50 blanks, date " / " time, the page.
  title_pending_ = false;
  constexpr size_t kDateAt = 88 + kPreparer.size() + 50;
  size_t slash = line.find(" / ", kDateAt), mark = line.find(kPageMark, kDateAt);
  // The length is tested first because substr throws when it starts past the end; the finds above
  // merely return npos on a short line.
  if (line.size() < kDateAt || !AllOf(line.substr(0, 88), ' ') || line.substr(88, kPreparer.size()) != kPreparer ||
      slash == std::string_view::npos || mark == std::string_view::npos || mark < slash) {
    return false;
  }
  heading_.date = std::string(line.substr(kDateAt, slash - kDateAt));
  heading_.time = std::string(line.substr(slash + 3, mark - slash - 3));
  int64_t page = 0;
  std::string_view number = line.substr(mark + kPageMark.size());
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  // The limit keeps the page number within int for the cast below.
  if (!ReadHashes(number, page) || page > 1'000'000) return false;
  heading_.page = static_cast<int>(page);
  in_heading_ = true;
  return true;
}

bool ReportReader::ReadSectionName(std::string_view line) {
  // The line below the prepared-by line names the section.
  in_heading_ = false;
  // A listing page has no section name, just a line of one blank in its place.
  if (line == " ") {
    section_ = ReportSection::kListing;
  } else if (line == kCitySummary) {
    section_ = ReportSection::kCitySummary;
  } else if (line == kZipSummary) {
    section_ = ReportSection::kZipSummary;
  } else {
    return false;
  }
  headed_ = true;
  sink_.Heading(heading_, section_);
  return true;
}

bool ReportReader::ReadBody(std::string_view line) {
  if (line == " ") return true;
  if (!headed_ && line == kAlignmentLine) return true;
  if (line == kEndOfFile) {
    // section_ starts as kListing, so this line passes even before any heading, as a report of
    // summaries alone prints it.
    if (section_ != ReportSection::kListing) return false;
    sink_.EndOfFile();
    return true;
  }
  if (!headed_) return false;
  if (section_ == ReportSection::kListing) {
    int64_t number = 0;
    LabelRecord record;
    if (!ReadListing(line, number, record)) return false;
    sink_.ListingRow(number, record);
    return true;
  }
  int64_t count = 0;
  // Zip in columns 0 to 4, city and state in 8 to 38, three blanks after each, then the count.
  if (line.size() < kSummaryLineLength || line.substr(5, 3) != "   " || line.substr(39, 3) != "   " ||
      !ReadHashes(line.substr(kSummaryAfterCount), count)) {
    return false;
  }
  sink_.SummaryRow(section_, line.substr(0, 5), line.substr(8, 31), count);
  return true;
}

bool ReportReader::Finish() {
  bool whole = !failed_ && line_.empty() && !title_pending_ && !in_heading_ && headed_;
  // Closes the reader: later calls of Feed do nothing and a second Finish returns false. From here
  // failed() is true even for a whole report, so use the value returned.
  failed_ = true;
  return whole;
}

}  // namespace labels
