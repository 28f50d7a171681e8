// The report's dialogue: the printed first line that the operator lines the paper up with,
// then the company name, the label file and the report kind.
#pragma once

#include <string>

#include "core/ports/console.h"
#include "core/ports/printer.h"

namespace labels {

enum class ReportKind { kFull, kSummary };

struct ReportRequest {
  std::string company;          // as typed, any length, may be empty
  std::string label_file_name;  // as typed, without drive
  ReportKind kind = ReportKind::kFull;
};

// Prints the test line and asks on row 3 whether it is correct, until the answer is yes. Each
// test line is a test job of its own, ended before the question.
void AlignFirstLine(Console& console, Printer& printer);
// Asks for the company name, the label file and the kind; the kind is asked until it is
// F or S (either case).
ReportRequest AskForReport(Console& console);

}  // namespace labels
