#include "labentry/transactions.h"

#include <string>

#include "core/ports/failure.h"
#include "core/text/number_format.h"
#include "core/text/transliteration.h"
#include "labentry/entry_form.h"
#include "labentry/field_entry.h"
#include "labentry/next_record_number.h"

namespace labels {
namespace {

constexpr int kMaxFetchable = 9999;
constexpr size_t kFetchLength = 4;  // the typing of a record number ends by itself here

void StartFieldEntryCursor(Console& console) {
  const EntryField& first = EntryFieldAt(kLastNameStep);
  console.Locate(first.row, first.column);
  console.ShowCursor(true);
  console.SetCursorShape(kEntryCursorStart, kEntryCursorEnd);
}

// Blanks the boxes and the status word. Without CAPTURE PHONE# the phone cells become
// blanks; every other cell keeps what it holds, which the SAME toggles carry over.
void PrepareAdd(EntryState& state) {
  Console& console = state.console;
  int row = console.CursorRow();
  int column = console.CursorColumn();
  bool capture_phone = state.toggles.on(Toggle::kCapturePhone);
  for (int step = 0; step < kEntryFieldCount; ++step) {
    const EntryField& entry = EntryFieldAt(step);
    ShowAt(console, {entry.row, entry.column}, std::string(static_cast<size_t>(entry.width), ' '));
    if ((step == kAreaCodeStep || step == kPhoneStep) && !capture_phone) {
      for (int p = 1; p <= entry.width; ++p) state.cells.At(step, p) = static_cast<uint8_t>(' ');
    }
  }
  ShowAt(console, kStatusWord, "       ");
  console.Locate(row, column);
  console.ShowCursor(true);
  console.SetCursorShape(kEntryCursorStart, kEntryCursorEnd);
}

void RunFieldEntry(EntryState& state) { FieldEntry(state.console, state.keys, state.toggles, state.cells).Run(); }

int CurrentRecord(const EntryState& state) { return static_cast<int>(RoundToWhole(state.current_record)); }

void WriteRecord(EntryState& state, int number) {
  state.label_file->Write(number, state.buffer);
  state.label_file->Sync();
}

// Copies the cells into the buffer and writes it: a new record when nothing is fetched,
// else the fetched one.
void StoreRecord(EntryState& state) {
  state.cells.StoreInto(state.buffer);
  state.buffer.set_status(kActive);
  if (!state.fetched) {
    ShowNumberAt(state.console, kHighestRecord, state.next_record);
    WriteRecord(state, state.next_record);
    ++state.next_record;
    // The counter follows every Add at once, so a run that is killed loses no record.
    state.counter_file->Write(static_cast<int16_t>(state.next_record));
  } else {
    WriteRecord(state, CurrentRecord(state));
    state.fetched = false;
  }
  ++state.transactions;
  ShowNumberAt(state.console, kTransactionCount, state.transactions);
  state.console.ShowCursor(true);
}

}  // namespace

void AddRecord(EntryState& state) {
  state.fetched = false;
  if (state.next_record >= kMaxNextRecord) {
    // The counter cannot count another record: the Add is refused and the form stays.
    ShowNote(state.console, "THE LIST IS FULL: " + std::to_string(state.highest_record()) + " RECORDS");
    return;
  }
  ShowNumberAt(state.console, kNumberCell, state.next_record);
  StartFieldEntryCursor(state.console);
  PrepareAdd(state);
  RunFieldEntry(state);
  StoreRecord(state);
  ShowAt(state.console, kStatusWord, kAdded);
}

void ChangeRecord(EntryState& state) {
  ShowNumberAt(state.console, kNumberCell, CurrentRecord(state));
  StartFieldEntryCursor(state.console);
  RunFieldEntry(state);
  StoreRecord(state);
  ShowAt(state.console, kStatusWord, kChanged);
}

void DeleteRecord(EntryState& state) {
  ShowNumberAt(state.console, kNumberCell, CurrentRecord(state));
  state.buffer.set_status(kDeleted);
  ShowAt(state.console, kStatusWord, kDeletedWord);
  WriteRecord(state, CurrentRecord(state));
}

FetchOutcome FetchRecord(EntryState& state) {
  Console& console = state.console;
  const int row = console.CursorRow();
  const int column = console.CursorColumn();
  console.Write("    ");
  console.Locate(row, column);
  std::string typed;
  for (;;) {
    Key key = state.keys.ForEntry(row, column);
    if (key.extended) continue;
    if (key.code == kKeyEnter) break;
    // A letter the code page lacks is typed as its transliteration, each byte a character.
    std::string bytes = key.lacking ? TypedFormOf(key.lacking) : std::string(1, static_cast<char>(key.code));
    if (bytes.empty()) console.Beep();
    typed += bytes.substr(0, kFetchLength - typed.size());
    if (typed.size() == kFetchLength) break;
    ShowNumberAt(console, {row, column}, LeadingValue(typed));
    console.Locate(row, column);
  }
  console.Locate(row, column);
  return FetchRecordNumber(state, LeadingValue(typed));
}

FetchOutcome FetchRecordNumber(EntryState& state, double value) {
  Console& console = state.console;
  state.current_record = value;
  ShowNumberAt(console, {console.CursorRow(), console.CursorColumn()}, state.current_record);

  if (value > state.highest_record() || RoundToWhole(value) == 0 || value < 0 || value > kMaxFetchable) {
    state.fetched = false;
    return FetchOutcome::kInvalid;
  }
  state.buffer = state.label_file->Read(CurrentRecord(state));
  for (int step = 0; step < kEntryFieldCount; ++step) {
    const EntryField& entry = EntryFieldAt(step);
    console.Locate(entry.row, entry.column);
    state.cells.LoadField(step, state.buffer);
    state.cells.Show(console, step);
  }
  state.fetched = true;
  return state.buffer.status() == kActive ? FetchOutcome::kActive : FetchOutcome::kDeleted;
}

}  // namespace labels
