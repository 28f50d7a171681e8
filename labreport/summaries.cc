/*
 * Prints the city summary and then the zip summary from one table, re-sorted in place before each.
 * Lines are built in a local buffer a page at a time and handed to ReportPages, whose count
 * decides when the next heading is due. An empty table still gets both headings and the sorting
 * messages.
 */
#include "labreport/summaries.h"

#include <string>
#include <vector>

#include "core/jobs/report_lines.h"

namespace labels {
namespace {

void Announce(Console& console, std::string_view message) {
  console.Beep();
  console.WriteLine(message);
  console.NewLine();
}

void PrintSummary(HeadingKind kind, ReportPages& pages, labreport::ZipTable& table, Printer& printer,
                  Console& console) {
  pages.PrintHeading(kind);
  std::string_view what = kind == HeadingKind::kCitySummary ? "THE CITIES" : "THE ZIP CODES";
  Announce(console, "SORTING " + std::string(what));
  if (kind == HeadingKind::kCitySummary) {
    table.SortByCity();
  } else {
    table.SortByZip();
  }
  Announce(console, "ALL DONE SORTING " + std::string(what));
  printer.Print(PrintMode(kSummaryMode));
  // A page's lines go to the printer as one piece.
  char lines[(ReportPages::kFullAfter + 1) * (kLongestLine + 2)];
  const std::vector<labreport::ZipEntry>& entries = table.entries();
  for (size_t next = 0; next < entries.size();) {
    char* end = lines;
    int count = 0;
    // LinesLeft stays fixed during this loop, as the count rises only in PrintCountedLines. After
    // a heading it is 57, the number of lines the buffer holds, so 120 entries go out as 57, 57
    // and 6.
    for (; next < entries.size() && count < pages.LinesLeft(); ++next, ++count) {
      end = PutSummaryLine(end, entries[next].zip(), entries[next].city_state(), entries[next].count);
      *end++ = '\r';
      *end++ = '\n';
    }
    pages.PrintCountedLines({lines, static_cast<size_t>(end - lines)}, count);
    // The test follows the lines, so a page ending on its 57th line gets a heading of its own.
    if (pages.PageFull()) {
      // This also brings LinesLeft back to 57; left at 0, the outer loop would never advance.
      pages.PrintHeading(kind);
      printer.Print(PrintMode(kSummaryMode));
    }
  }
}

}  // namespace

void PrintSummaries(ReportPages& pages, labreport::ZipTable& table, Printer& printer, Console& console) {
  PrintSummary(HeadingKind::kCitySummary, pages, table, printer, console);
  PrintSummary(HeadingKind::kZipSummary, pages, table, printer, console);
}

}  // namespace labels
