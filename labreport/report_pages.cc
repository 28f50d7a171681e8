/*
 * Writes page headings and the lines below them while keeping the page number and line count.
 * Printing a line never starts a page: the caller tests PageFull and calls PrintHeading, which
 * sets the count back to zero. A heading ends in listing mode, so a caller wanting another mode
 * sets it after each heading.
 */
#include "labreport/report_pages.h"

#include <algorithm>

#include "core/jobs/report_lines.h"

namespace labels {

void ReportPages::PrintHeading(HeadingKind kind) {
  ++page_;
  printer_.Print("\f");
  printer_.Print(PrintMode(kTitleMode));
  printer_.PrintLine(title_);
  printer_.Print(PrintMode(kPreparedByMode));
  // Read into a local first, because the order in which function arguments are evaluated is not
  // fixed.
  std::string date = clock_.Date();
  printer_.PrintLine(PreparedByLine(date, clock_.Time(), page_));
  switch (kind) {
    case HeadingKind::kListing:
      printer_.PrintLine(" ");
      break;
    case HeadingKind::kCitySummary:
      printer_.Print(PrintMode(kSummaryHeadingMode));
      printer_.PrintLine("CITY SUMMARY");
      break;
    case HeadingKind::kZipSummary:
      printer_.Print(PrintMode(kSummaryHeadingMode));
      printer_.PrintLine("ZIP CODE SUMMARY");
      break;
  }
  printer_.PrintLine(" ");
  printer_.Print(PrintMode(kListingMode));
  line_count_ = 0;
}

void ReportPages::PrintCountedLine(std::string_view text) {
  // The line and its end go to the printer as one piece: half the calls of a long report.
  char line[kLongestLine + 2];
  // The buffer's two extra bytes hold the line end; longer text is not cut but goes through
  // PrintLine.
  if (text.size() <= kLongestLine) {
    char* end = std::copy_n(text.data(), text.size(), line);
    end = std::copy_n("\r\n", 2, end);
    printer_.Print({line, static_cast<size_t>(end - line)});
  } else {
    printer_.PrintLine(text);
  }
  ++line_count_;
}

}  // namespace labels
