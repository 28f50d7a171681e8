/*
 * Prints a run of labels two to a row: PrintRows takes records by position, passes over deleted
 * ones and sends the printer setup before each row. RunPrintLoop lets it print through a buffered
 * printer and then shows the last position reached.
 */
#include "labprint/print_loop.h"

#include "common/buffered_printer.h"
#include "common/failure.h"
#include "common/number_format.h"
#include "labprint/label_row.h"

namespace labels {
namespace {

struct Taken {
  int64_t record_number;
  LabelRecord record;
};

Taken TakeAt(const PrintRun& run, int64_t position) {
  int64_t number = run.key_list ? run.key_list->RecordAt(position) : position;
  if (number < 1 || number > static_cast<int64_t>(run.records->size())) {
    throw Failure(FailureKind::kBadRecordNumber, run.label_file_name, "record " + std::to_string(number) + " is not in the list");
  }
  return {number, (*run.records)[static_cast<size_t>(number - 1)]};
}

// Prints rows from the position after run.current up to run.last; returns where it stopped.
int64_t PrintRows(Platform& platform, const PrintRun& run, Printer& printer) {
  int64_t position = run.current;
  for (;;) {
    LabelSide left;
    LabelSide right;
    // Record number 0 marks a side as still empty. If no record is left for the left side, no row
    // is begun.
    while (left.record_number == 0) {
      if (position >= run.last) return position;
      Taken taken = TakeAt(run, ++position);
      if (!IsDeletedForPrinting(taken.record)) left = {taken.record_number, ComposeLabel(taken.record)};
    }
    // The right side may stay empty: with 4 and 5 of seven records deleted, the rows are 1-2, 3-6
    // and 7 alone.
    while (right.record_number == 0 && position < run.last) {
      Taken taken = TakeAt(run, ++position);
      if (!IsDeletedForPrinting(taken.record)) right = {taken.record_number, ComposeLabel(taken.record)};
    }
    SendPrinterSetup(printer, platform.console, platform.clock);
    PrintLabelRow(printer, run.definition, left, right);
  }
}

}  // namespace

void RunPrintLoop(Platform& platform, const PrintRun& run) {
  BufferedPrinter printer(platform.printer);
  int64_t position = 0;
  printer.PrintAll([&] { position = PrintRows(platform, run, printer); });
  // The position counts deleted records too, so that run shows 7, not 5.
  platform.console.WriteLine(Hashes(static_cast<double>(position)) + " LABELS PRINTED ");
}

}  // namespace labels
