#include "labreport/labreport.h"

#include <algorithm>

#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/files/record_counter.h"
#include "core/jobs/report_lines.h"
#include "core/ports/buffered_printer.h"
#include "core/ui/dialogue.h"
#include "labreport/report_dialogue.h"
#include "labreport/report_pages.h"
#include "labreport/summaries.h"
#include "labreport/zip_table.h"

namespace labels {
namespace {

constexpr std::string_view kTitle = "       L A B E L  R E P O R T       ";

// The report after the dialogue: opening, the record loop and the summaries.
void PrintReport(Platform& platform, const ReportRequest& request, Printer& printer) {
  ReportPages pages(printer, platform.clock, request.company);
  if (request.kind == ReportKind::kSummary) pages.ResetLineCount();

  // The counter's name takes as many of the name's characters 5 to 7 as there are, so a
  // short name such as LAB.0 has the counter B:0.
  LabelFileReader file = LabelFileReader::OpenForUse(platform.drives, "B:" + request.label_file_name);
  ListExtent extent = ReadListExtent(platform.drives, CounterNameFromBareName(request.label_file_name), file);
  if (!extent.note.empty()) platform.console.WriteLine(extent.note);
  const int64_t highest = extent.highest;
  file.ExpectRecords(highest);  // nothing is printed of a list that lacks a counted record

  labreport::ZipTable table;
  table.Reserve(static_cast<size_t>(std::max<int64_t>(highest, 0)));
  constexpr FieldLayout kZip = LayoutOf(Field::kZip);
  constexpr FieldLayout kCityState = LayoutOf(Field::kCityState);
  char line[kLongestLine];
  for (int64_t n = 1; n <= highest; ++n) {
    if (pages.PageFull()) pages.PrintHeading(HeadingKind::kListing);
    std::string_view record = file.BytesOf(n);
    table.Gather(record.substr(kZip.offset, kZip.width), record.substr(kCityState.offset, kCityState.width));
    if (request.kind == ReportKind::kFull) pages.PrintCountedLine({line, PutListingLine(line, n, record)});
  }
  printer.PrintLine(" ");
  printer.PrintLine("END OF FILE");
  PrintSummaries(pages, table, printer, platform.console);
  file.Close();
}

}  // namespace

int RunLabreport(Platform& platform, const std::vector<std::string>& /*args*/) {
  Console& console = platform.console;
  StartScreen(console);
  ShowBanner(console, platform.clock, kTitle);
  console.SetColours(kYellow, kBlue);
  platform.printer.SetWidth(Printer::kNoLineBreak);

  AlignFirstLine(console, platform.printer);
  ReportRequest request = AskForReport(console);

  BufferedPrinter printer(platform.printer);
  printer.PrintAll([&] { PrintReport(platform, request, printer); });
  platform.printer.EndJob();
  console.Beep();
  console.Beep();
  platform.launcher.Start(kMenuProgram, {});
  return 0;
}

}  // namespace labels
