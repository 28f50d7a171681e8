#include "labentry/labentry.h"

#include <cctype>
#include <optional>
#include <string>

#include "core/ports/failure.h"
#include "core/text/number_format.h"
#include "core/ui/command_line.h"
#include "labentry/entry_form.h"
#include "labentry/entry_state.h"
#include "labentry/next_record_number.h"
#include "labentry/transactions.h"

namespace labels {
namespace {

// Opens the label file, takes the one-writer lock, then the counter. A lock taken on a file
// the name no longer leads to (an import put a new list in its place meanwhile) is given up
// and the list opened again.
void OpenFiles(EntryState& state, Drives& drives, const std::string& label_file_name) {
  constexpr int kOpenTries = 20;
  for (int tries = 0;; ++tries) {
    state.label_file = LabelFile::OpenForUse(drives, label_file_name);
    if (!state.label_file->TryLock()) throw Failure(FailureKind::kFileInUse, state.label_file->name());
    if (state.label_file->StillNamed()) break;
    if (tries == kOpenTries)
      throw Failure(FailureKind::kFileInUse, state.label_file->name(), "replaced again and again");
  }

  std::string counter_name = CounterNameFromDriveName(label_file_name);
  if (counter_name.size() <= 2) throw Failure(FailureKind::kBadLabelFileName, label_file_name);
  CounterFile counter = CounterFile::Open(drives, counter_name);
  int16_t counter_value = counter.Read();
  int64_t whole_records = state.label_file->RecordCount();
  NextRecord next = ReconcileNextRecord(counter_value, whole_records);
  // A corrected counter is on the disk at once, so no reader sees the wrong one even if
  // this run is killed before its first Add.
  if (next.corrected) counter.Write(static_cast<int16_t>(next.number));
  // Only a counter that was read and reconciled is ever written back by the error report.
  state.next_record = next.number;
  state.counter_file = std::move(counter);
  if (next.corrected) {
    ShowNote(state.console, "COUNTER WAS " + std::to_string(counter_value) + ", FILE HOLDS " +
                                std::to_string(whole_records) + " RECORDS, NEXT ADD IS RECORD " +
                                std::to_string(state.next_record));
  }
}

void CloseCounter(EntryState& state) {
  std::optional<CounterFile> counter = std::move(state.counter_file);
  state.counter_file.reset();
  if (counter) counter->Close();
}

void CloseLabelFile(EntryState& state) {
  std::optional<LabelFile> file = std::move(state.label_file);
  state.label_file.reset();
  if (file) file->Close();
}

// The one error report: the code on row 24, the label file closed, the counter saved. Each
// step is tried even when an earlier one fails.
void ReportFailure(EntryState& state, const Failure& failure) {
  Console& console = state.console;
  ShowNote(console, "");  // row 24 as the form left it: clears a note
  ShowAt(console, kErrorLine, "ERROR STATUS " + PlainNumber(failure.code()));
  console.KeepScreenAtExit();  // the form and its row 24 stay in view after the program
  try {
    CloseLabelFile(state);
  } catch (const Failure&) {
  }
  try {
    if (state.counter_file) state.counter_file->Write(static_cast<int16_t>(state.next_record));
  } catch (const Failure&) {
  }
  try {
    CloseCounter(state);
  } catch (const Failure&) {
  }
}

void ShowFetchOutcome(Console& console, FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::kInvalid:
      ShowAt(console, kStatusWord, kInvalid);
      console.NewLine();
      break;
    case FetchOutcome::kActive:
      ShowAt(console, kStatusWord, kActiveWord);
      break;
    case FetchOutcome::kDeleted:
      ShowAt(console, kStatusWord, kDeletedWord);
      break;
  }
}

// Runs requests until the exit request.
void RequestLoop(EntryState& state) {
  Console& console = state.console;
  for (;;) {
    console.Locate(kRequestCell.row, kRequestCell.column);
    console.ShowCursor(true);
    console.Write("_");
    Key key;
    do {
      key = state.keys.ForRequest(kRequestCell.row, kRequestCell.column);
    } while (key.extended);
    // A control key echoes as a blank: it names no request.
    char echo = key.code < 32 ? ' ' : static_cast<char>(key.code);
    ShowAt(console, kRequestCell, std::string(1, echo));
    console.NewLine();
    char request = static_cast<char>(std::toupper(key.code));
    if (request == 'X') return;
    console.Locate(kNumberCell.row, kNumberCell.column);
    console.ShowCursor(true);
    switch (request) {
      case 'A':
        AddRecord(state);
        break;
      case 'F':
        ShowFetchOutcome(console, FetchRecord(state));
        break;
      case 'C':
        if (state.fetched) ChangeRecord(state);
        break;
      case 'D':
        if (state.fetched) DeleteRecord(state);
        break;
      default:
        break;
    }
  }
}

}  // namespace

int RunLabentry(Platform& platform, const std::vector<std::string>& args) {
  Console& console = platform.console;
  std::optional<double> record;  // the record to fetch at the start, when a third value names one
  if (args.size() == kLabentryProgram.operands + 1) {
    const std::string& number = args[2];
    if (!number.empty() && number.size() <= 5 && number.find_first_not_of("0123456789") == std::string::npos)
      record = std::stod(number);
  }
  bool usable = args.size() == kLabentryProgram.operands || record.has_value();
  if (!usable) {  // RunProgram refuses a wrong count: only a caller in code, or a RECORD not a number, gets here
    console.Locate(1, 1);
    console.WriteLine(std::string("usage: ") + kLabentryProgram.usage);
    return kUsageStatus;
  }
  const std::string& label_file_name = args[0];
  const std::string& return_program = args[1];

  EntryState state(console, platform.clock);
  try {
    DrawEntryForm(console, platform.clock, label_file_name);
    OpenFiles(state, platform.drives, label_file_name);
    ShowNumberAt(console, kHighestRecord, state.highest_record());
    if (record) {
      // As if the operator had asked for it: a Fetch, so that Change and Delete take it.
      ShowAt(console, kRequestCell, "F");
      console.Locate(kNumberCell.row, kNumberCell.column);
      ShowFetchOutcome(console, FetchRecordNumber(state, *record));
    }

    RequestLoop(state);

    state.counter_file->Write(static_cast<int16_t>(state.next_record));
    state.label_file->Sync();  // a list removed while the run went on is a failure
    CloseCounter(state);
    CloseLabelFile(state);
    platform.launcher.Start(return_program, {});
    return 0;
  } catch (const Failure& failure) {
    ReportFailure(state, failure);
    throw;
  }
}

}  // namespace labels
