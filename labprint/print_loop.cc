#include "labprint/print_loop.h"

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
  return {number, run.label_file->Read(number)};
}

}  // namespace

void RunPrintLoop(Platform& platform, const PrintRun& run) {
  int64_t position = run.current;
  for (;;) {
    LabelSide left;
    LabelSide right;
    while (left.record_number == 0) {
      if (position >= run.last) {
        platform.console.WriteLine(Hashes(static_cast<double>(position)) + " LABELS PRINTED ");
        return;
      }
      Taken taken = TakeAt(run, ++position);
      if (!IsDeletedForPrinting(taken.record)) left = {taken.record_number, ComposeLabel(taken.record)};
    }
    while (right.record_number == 0 && position < run.last) {
      Taken taken = TakeAt(run, ++position);
      if (!IsDeletedForPrinting(taken.record)) right = {taken.record_number, ComposeLabel(taken.record)};
    }
    SendPrinterSetup(platform.printer, platform.console, platform.clock);
    PrintLabelRow(platform.printer, run.definition, left, right);
  }
}

}  // namespace labels
