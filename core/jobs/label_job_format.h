// The printer stream of a labprint job: the set-up sequence before every row, and rows of
// two labels or of alignment marks. labprint writes it (core/jobs/label_row.h); the label job
// reader and labpdf's sheets read it back.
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
// An empty side has the number 0 and empty lines. An alignment row has the numbers 1234 and
// 5678 and four lines of 41 "x" on each side.
//
// Example: the labels of record 7 (definition "JAN") and an empty right side:
//   <set-up> 0D 0A
//   41 blanks "JAN   7" 09 34 blanks "JAN   0" 0D 0A
//   5 blanks "JOHN SMITH" 09 0D 0A   (and three more text lines)
#pragma once

#include <cstddef>
#include <string_view>

namespace labels {

constexpr int kLabelPrinterWidth = 163;
constexpr std::string_view kPrinterSetup{"\x1B\x21\x0F\x1B\x73\x30\x1B\x44\x37\x00\x1B\x51\xA3\r\n", 15};

constexpr size_t kTagBlanksLeft = 41;
constexpr size_t kTagBlanksRight = 34;
constexpr size_t kNumberWidth = 4;  // a record number in "####"
constexpr size_t kTextIndent = 5;
constexpr size_t kTextLines = 4;

constexpr int kAlignmentLeftNumber = 1234;
constexpr int kAlignmentRightNumber = 5678;
constexpr size_t kAlignmentMarks = 41;  // "x" on each line of each side

}  // namespace labels
