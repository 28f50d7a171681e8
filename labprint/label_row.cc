#include "labprint/label_row.h"

#include <string>

#include "common/dialogue.h"
#include "common/number_format.h"

namespace labels {
namespace {

// A row goes to the printer in one piece.
std::string TagLine(std::string_view definition, double left, double right) {
  return std::string(41, ' ') + std::string(definition) + Hashes(left) + "\t" + std::string(34, ' ') +
         std::string(definition) + Hashes(right) + "\r\n";
}

std::string TextLine(std::string_view left, std::string_view right) {
  return "     " + std::string(left) + "\t" + std::string(right) + "\r\n";
}

}  // namespace

void SendPrinterSetup(Printer& printer, Console& console, Clock& clock) {
  printer.Print(kPrinterSetup);
  RefreshTime(console, clock);
}

void PrintLabelRow(Printer& printer, std::string_view definition, const LabelSide& left, const LabelSide& right) {
  std::string row = TagLine(definition, static_cast<double>(left.record_number), static_cast<double>(right.record_number));
  for (size_t i = 0; i < left.text.size(); ++i) row += TextLine(left.text[i], right.text[i]);
  printer.Print(row);
}

void PrintAlignmentRow(Printer& printer, std::string_view definition) {
  std::string row = TagLine(definition, 1234, 5678);
  const std::string marks(41, 'x');
  for (int i = 0; i < 4; ++i) row += TextLine(marks, marks);
  printer.Print(row);
}

}  // namespace labels
