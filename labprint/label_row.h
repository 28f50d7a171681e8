// The printer stream of labprint: the set-up sequence before every row, and rows of two
// labels or of alignment marks.
//
// Set-up sequence, ending with a line end, so every row starts with a line of nothing
// printable:
//   1B 21 0F     master select 15
//   1B 73 30     low-speed mode off
//   1B 44 37 00  one horizontal tab stop, at column 55
//   1B 51 A3     right margin at column 163
//   0D 0A
// Label row, each line ended by 0D 0A (09 is the tab):
//   tag line     41 blanks, definition, left number in "####", 09, 34 blanks, definition,
//                right number in "####"
//   4 lines      5 blanks, the left label's line, 09, the right label's line
// An empty side has the number 0 and empty lines.
#pragma once

#include <string_view>

#include "common/clock.h"
#include "common/console.h"
#include "common/printer.h"
#include "labprint/label_text.h"

namespace labels {

constexpr int kLabelPrinterWidth = 163;
constexpr std::string_view kPrinterSetup{"\x1B\x21\x0F\x1B\x73\x30\x1B\x44\x37\x00\x1B\x51\xA3\r\n", 15};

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
