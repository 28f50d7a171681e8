#include "labprint/label_row.h"

#include <string>

#include "common/dialogue.h"
#include "common/number_format.h"

namespace labels {
namespace {

void AppendTagLine(std::string& row, std::string_view definition, int64_t left, int64_t right) {
  row.append(41, ' ').append(definition).append(Hashes(static_cast<double>(left))).append("\t");
  row.append(34, ' ').append(definition).append(Hashes(static_cast<double>(right))).append("\r\n");
}

void AppendTextLine(std::string& row, std::string_view left, std::string_view right) {
  row.append("     ").append(left).append("\t").append(right).append("\r\n");
}

}  // namespace

void SendPrinterSetup(Printer& printer, Console& console, Clock& clock) {
  printer.Print(kPrinterSetup);
  std::string time = clock.Time();
  if (!ShowsTime(console.screen(), time)) RefreshTime(console, time);
}

void AppendLabelRow(std::string& row, std::string_view definition, const LabelSide& left, const LabelSide& right) {
  AppendTagLine(row, definition, left.record_number, right.record_number);
  for (size_t i = 0; i < left.lines.lengths.size(); ++i) AppendTextLine(row, left.lines[i], right.lines[i]);
}

void PrintAlignmentRow(Printer& printer, std::string_view definition) {
  std::string row;
  AppendTagLine(row, definition, 1234, 5678);
  const std::string marks(41, 'x');
  for (int i = 0; i < 4; ++i) AppendTextLine(row, marks, marks);
  printer.Print(row);
}

}  // namespace labels
