// A labreport job read back from its printer stream (report_lines.h lays its lines out,
// labreport's pages put them on forms), for laying the report out again on paper.
//
// The stream is lines ended by CR LF. A line may start with a form feed and with select-print-
// mode commands (ESC ! n with n one of the report's modes); after them it is one of
//   the alignment line "THIS IS THE FIRST LINE"   (before the first heading; passed over)
//   a title line           blanks, the company, " MAILING LIST "      -> a page's heading
//   a prepared-by line     with the date, the time and the page number
//   "CITY SUMMARY" or "ZIP CODE SUMMARY"                              -> the summary begins
//   a blank line           " "
//   a listing line         record number, the record's fields
//   "END OF FILE"          the end of the listing
//   a summary line         zip, city state, count
// Anything else, or a line in another order than labreport prints them (a listing line before
// any heading, a summary line outside a summary), makes the stream no report: Finish says so,
// and the sink hears nothing more. Fed in any chunks; keeps one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/label_record.h"

namespace labels {

enum class ReportSection { kListing, kCitySummary, kZipSummary };

struct ReportHeading {
  std::string company;  // as printed, without the blanks that centre it
  std::string date, time;
  int page = 0;
};

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // A page's heading; the section is the one the page belongs to.
  virtual void Heading(const ReportHeading& heading, ReportSection section) = 0;
  // A listing line: the record as the report printed it (status blank; its fields as stored,
  // a control byte as a blank).
  virtual void ListingRow(int64_t number, const LabelRecord& record) = 0;
  virtual void EndOfFile() = 0;
  // A summary line: the zip's 5 bytes and the city state's 31 as printed.
  virtual void SummaryRow(ReportSection section, std::string_view zip, std::string_view city_state, int64_t count) = 0;
};

class ReportReader {
 public:
  explicit ReportReader(ReportSink& sink) : sink_(sink) {}

  void Feed(std::string_view bytes);
  // True when the whole stream read as a report with at least one heading.
  bool Finish();
  // True once the stream has shown it is no report: the rest need not be fed.
  bool failed() const { return failed_; }

 private:
  void Line(std::string_view line);
  bool ReadLine(std::string_view line, bool new_page);
  // The lines of a page heading after the title, then the listing or summary lines.
  bool ReadPreparedBy(std::string_view line);
  bool ReadSectionName(std::string_view line);
  bool ReadBody(std::string_view line);

  static constexpr size_t kLongestLine = 1024;

  ReportSink& sink_;
  std::string line_;
  bool failed_ = false;
  bool headed_ = false;         // a heading was read
  bool in_heading_ = false;     // between a title line and the first line below the heading
  bool title_pending_ = false;  // a title line waits for its prepared-by line
  ReportHeading heading_;
  ReportSection section_ = ReportSection::kListing;
};

}  // namespace labels
