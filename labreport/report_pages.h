// The report's pages: every page, listing and summary alike, starts with the page heading,
// and the lines printed below it are counted so that a page holds at most 57 of them.
//
// Page heading: form feed; title mode, the title line; prepared-by mode, the prepared-by
// line with the date, time and page number; a blank line (listing) or summary-heading mode
// and "CITY SUMMARY" / "ZIP CODE SUMMARY"; a blank line; listing mode.
#pragma once

#include <string>
#include <string_view>

#include "core/jobs/report_lines.h"
#include "core/ports/clock.h"
#include "core/ports/printer.h"

namespace labels {

enum class HeadingKind { kListing, kCitySummary, kZipSummary };

class ReportPages {
 public:
  // A page is full once more than this many lines stand below its heading.
  static constexpr int kFullAfter = 56;
  // The line count before the first heading: the first listing line needs a heading.
  static constexpr int kNoPageYet = 67;

  ReportPages(Printer& printer, Clock& clock, std::string_view company)
      : printer_(printer), clock_(clock), title_(TitleLine(company)) {}

  void PrintHeading(HeadingKind kind);
  // Prints a line below the heading and counts it.
  void PrintCountedLine(std::string_view text);
  // Prints `count` lines below the heading at once: `lines` holds them, line ends included.
  void PrintCountedLines(std::string_view lines, int count) {
    printer_.Print(lines);
    line_count_ += count;
  }
  bool PageFull() const { return line_count_ > kFullAfter; }
  // The lines that still fit on this page before it is full.
  int LinesLeft() const { return kFullAfter + 1 - line_count_; }
  // The summary kind prints no listing, so its lines before the summaries go uncounted.
  void ResetLineCount() { line_count_ = 0; }

  int page() const { return page_; }

 private:
  Printer& printer_;
  Clock& clock_;
  std::string title_;  // the same on every page
  int page_ = 0;
  int line_count_ = kNoPageYet;
};

}  // namespace labels
