// labprint's writer of the label job stream (core/jobs/label_job_format.h gives its layout).
#pragma once

#include <string_view>

#include "core/jobs/label_job_format.h"
#include "core/jobs/label_text.h"
#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "core/ports/printer.h"

namespace labels {

struct LabelSide {
  int64_t record_number = 0;
  LabelLines lines;  // all empty on an empty side
};

// Sends the set-up sequence, then rewrites the time on the screen's banner line where it
// shows another time.
void SendPrinterSetup(Printer& printer, Console& console, Clock& clock);
void PrintLabelRow(Printer& printer, std::string_view definition, const LabelSide& left, const LabelSide& right);
// The tag line with the numbers 1234 and 5678, and four lines of 41 "x" on each side.
void PrintAlignmentRow(Printer& printer, std::string_view definition);

}  // namespace labels
