#include "labreport/report_dialogue.h"

#include <optional>

#include "core/jobs/report_lines.h"
#include "core/ui/dialogue.h"

namespace labels {
namespace {

std::optional<ReportKind> KindOf(const std::string& answer) {
  if (answer == "F" || answer == "f") return ReportKind::kFull;
  if (answer == "S" || answer == "s") return ReportKind::kSummary;
  return std::nullopt;
}

}  // namespace

void AlignFirstLine(Console& console, Printer& printer) {
  for (;;) {
    // Asked again on the same row: the row is blanked first, so no part of the last answer
    // stays beside the new one.
    console.Locate(3, 1);
    console.Write(std::string(Screen::kColumns, ' '));
    console.Locate(3, 1);
    console.ShowCursor(true);
    printer.StartTestJob();
    printer.PrintLine(kAlignmentLine);
    printer.EndJob();  // the operator looks at the line before answering
    std::string answer =
        AskText(console, "IS THE FIRST LINE CORRECT Y OR N ", PromptForm::kQuestion, AfterAnswer::kStayOnLine);
    if (IsYes(answer)) return;
  }
}

ReportRequest AskForReport(Console& console) {
  ReportRequest request;
  console.WriteLine(" ");
  console.WriteLine("ENTER THE COMPANY NAME ");
  console.NewLine();
  request.company = AskLine(console, "", PromptForm::kPlain);
  console.NewLine();
  console.WriteLine(" ");
  console.WriteLine(" ");
  request.label_file_name = AskLine(console, "ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED) ", PromptForm::kPlain);
  console.NewLine();
  for (;;) {
    std::string answer = AskText(console, "DO YOU WANT FULL REPORT OR SUMMARY F OR S==>", PromptForm::kQuestion);
    console.NewLine();
    if (std::optional<ReportKind> kind = KindOf(answer)) {
      request.kind = *kind;
      return request;
    }
  }
}

}  // namespace labels
