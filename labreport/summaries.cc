#include "labreport/summaries.h"

#include <string>

#include "labreport/report_lines.h"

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
  char line[kLongestLine];
  for (const labreport::ZipEntry& entry : table.entries()) {
    pages.PrintCountedLine({line, PutSummaryLine(line, entry)});
    // The test follows the line, so a page ending on its 57th line gets a heading of its own.
    if (pages.PageFull()) {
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
