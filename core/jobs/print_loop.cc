#include "core/jobs/print_loop.h"

#include "core/jobs/label_row.h"
#include "core/jobs/run_records.h"
#include "core/ports/buffered_printer.h"
#include "core/ports/failure.h"
#include "core/text/number_format.h"

namespace labels {
namespace {

// Prints rows from the position after run.current up to run.last; returns where it stopped.
int64_t PrintRows(Platform& platform, const PrintRun& run, Printer& printer) {
  RunRecords records(run);
  int64_t position = run.current;
  // The side's label from the next position that holds a record not deleted; false when the
  // run ends first.
  auto take = [&](LabelSide& side) {
    while (position < run.last) {
      const LabelRecord& record = records.At(++position);
      if (IsDeletedForPrinting(record)) continue;
      side.record_number = RecordNumberAt(run, position);
      side.lines = ComposeLines(record);
      return true;
    }
    return false;
  };
  for (;;) {
    LabelSide left;
    LabelSide right;
    if (!take(left)) return position;
    take(right);
    SendPrinterSetup(printer, platform.console, platform.clock);
    PrintLabelRow(printer, run.definition, left, right);
  }
}

}  // namespace

void RunPrintLoop(Platform& platform, const PrintRun& run) {
  BufferedPrinter printer(platform.printer);
  int64_t position = 0;
  printer.PrintAll([&] { position = PrintRows(platform, run, printer); });
  platform.console.WriteLine(Hashes(static_cast<double>(position)) + " LABELS PRINTED ");
}

}  // namespace labels
