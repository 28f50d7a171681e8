#include "labprint/label_row.h"

#include <string>

#include "common/dialogue.h"
#include "common/number_format.h"

namespace labels {
namespace {

void PrintTagLine(Printer& printer, std::string_view definition, double left, double right) {
  std::string line = std::string(41, ' ') + std::string(definition) + Hashes(left) + "\t" + std::string(34, ' ') +
                     std::string(definition) + Hashes(right);
  printer.PrintLine(line);
}

void PrintTextLine(Printer& printer, std::string_view left, std::string_view right) {
  printer.PrintLine("     " + std::string(left) + "\t" + std::string(right));
}

}  // namespace

void SendPrinterSetup(Printer& printer, Console& console, Clock& clock) {
  printer.Print(kPrinterSetup);
  RefreshTime(console, clock);
}

void PrintLabelRow(Printer& printer, std::string_view definition, const LabelSide& left, const LabelSide& right) {
  PrintTagLine(printer, definition, static_cast<double>(left.record_number), static_cast<double>(right.record_number));
  for (size_t i = 0; i < left.text.size(); ++i) PrintTextLine(printer, left.text[i], right.text[i]);
}

void PrintAlignmentRow(Printer& printer, std::string_view definition) {
  PrintTagLine(printer, definition, 1234, 5678);
  const std::string marks(41, 'x');
  for (int i = 0; i < 4; ++i) PrintTextLine(printer, marks, marks);
}

}  // namespace labels
