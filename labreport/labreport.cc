#include "labreport/labreport.h"

#include "common/dialogue.h"
#include "common/failure.h"
#include "common/label_file.h"
#include "common/record_counter.h"
#include "labreport/report_dialogue.h"
#include "labreport/report_lines.h"
#include "labreport/report_pages.h"
#include "labreport/summaries.h"
#include "labreport/zip_table.h"

namespace labels {
namespace {

constexpr std::string_view kTitle = "       L A B E L  R E P O R T       ";
// "LAB.NNN": the counter file is named by characters 5 to 7.
constexpr size_t kShortestLabelFileName = 7;

}  // namespace

int RunLabreport(Platform& platform, const std::vector<std::string>& /*args*/) {
  Console& console = platform.console;
  Printer& printer = platform.printer;
  StartScreen(console);
  ShowBanner(console, platform.clock, kTitle);
  console.SetColours(kYellow, kBlue);
  printer.SetWidth(Printer::kNoLineBreak);

  AlignFirstLine(console, printer);
  ReportRequest request = AskForReport(console);
  ReportPages pages(printer, platform.clock, request.company);
  if (request.kind == ReportKind::kSummary) pages.ResetLineCount();

  std::string file_name = "B:" + request.label_file_name;
  if (request.label_file_name.size() < kShortestLabelFileName) {
    throw Failure(FailureKind::kBadLabelFileName, file_name);
  }
  LabelFile file = LabelFile::OpenForUse(platform.drives, file_name);
  int64_t highest = ReadCounter(platform.drives, CounterNameFromBareName(request.label_file_name)) - 1;

  ZipTable table;
  for (int64_t n = 1; n <= highest; ++n) {
    if (pages.PageFull()) pages.PrintHeading(HeadingKind::kListing);
    LabelRecord record = file.Read(n);
    table.Gather(record.Get(Field::kZip), record.Get(Field::kCityState));
    if (request.kind == ReportKind::kFull) pages.PrintCountedLine(ListingLine(n, record));
  }
  printer.PrintLine(" ");
  printer.PrintLine("END OF FILE");
  PrintSummaries(pages, table, printer, console);

  file.Close();
  printer.EndJob();
  console.Beep();
  console.Beep();
  platform.launcher.Start("LABELS", {});
  return 0;
}

}  // namespace labels
