#include "lablist/list_import.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/failure.h"
#include "core/label_record.h"
#include "core/record_counter.h"
#include "lablist/csv_layouts.h"
#include "lablist/list_export.h"
#include "lablist/list_names.h"
#include "lablist/vcard_reader.h"

namespace labels {
namespace {

// The largest record number the 16-bit counter can lead to: its next record number is at
// most 32767.
constexpr int64_t kMostRecords = 32766;

bool LooksLikeVcard(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  std::string first(text.substr(start, 11));
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return first == "BEGIN:VCARD";
}

// The records the file's entries store as, and every problem met on the way.
struct Parsed {
  std::string records;
  int64_t count = 0;
  std::vector<Problem> problems;
  std::vector<Problem> notes;

  void Add(const ListEntry& entry, bool truncate) {
    records += StoreEntry(entry, truncate, problems, notes).bytes();
    ++count;
  }
};

Parsed ParseFile(const std::string& text, bool vcard, bool truncate) {
  Parsed parsed;
  if (vcard) {
    VcardEntries read = ReadVcards(text);
    parsed.problems = std::move(read.problems);
    for (const ListEntry& entry : read.entries) parsed.Add(entry, truncate);
    return parsed;
  }
  // Row by row: a list of thousands is never held as rows or entries.
  parsed.records.reserve((std::count(text.begin(), text.end(), '\n') + 1) * kRecordLength);
  std::optional<CsvMapper> mapper;
  ListEntry entry;
  ReadCsvRows(
      text,
      [&](CsvRow& row) {
        if (!mapper) {
          mapper.emplace(row.values, row.line, parsed.problems);
        } else if (mapper->EntryOf(row, entry, parsed.problems)) {
          parsed.Add(entry, truncate);
        }
      },
      parsed.problems);
  return parsed;
}

std::string Records(int64_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// The list as it stands before the import.
struct ListState {
  std::unique_ptr<File> file;  // open and locked, when the list exists
  bool exists = false;
  bool in_use = false;
  uint64_t size = 0;
  std::optional<std::string> counter_bytes;
};

ListState OpenList(Drives& drives, const ListNames& names) {
  ListState state;
  try {
    drives.Open(names.list, OpenMode::kReadExisting)->Close();
    state.exists = true;
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kFileNotFound) throw;
  }
  if (state.exists) {
    state.file = drives.Open(names.list, OpenMode::kRandomAccess);
    state.in_use = !state.file->TryLock();
    state.size = state.file->Size();
  }
  state.counter_bytes = ReadIfExists(drives, names.counter);
  return state;
}

// Puts the list back as it was after a write that failed; each step is tried.
void TakeBack(File& file, uint64_t size, Drives& drives, const ListNames& names,
              const std::optional<std::string>& counter) {
  try {
    file.Truncate(size);
    file.Sync();
  } catch (const Failure&) {
  }
  // A counter file the import had to create is left empty, which reads as no counter.
  std::string before = counter.value_or("");
  try {
    std::unique_ptr<File> counter_file = drives.Open(names.counter, OpenMode::kRandomAccess);
    counter_file->WriteAt(0, before);
    counter_file->Truncate(before.size());
    counter_file->Sync();
    counter_file->Close();
  } catch (const Failure&) {
  }
}

}  // namespace

int ImportList(Drives& drives, Outside& outside, const ImportOptions& options) {
  ListNames names = NamesOfList(options.list);
  std::string text = outside.ReadFile(options.file);
  Parsed parsed = ParseFile(text, options.vcard || NamesVcard(options.file) || LooksLikeVcard(text), options.truncate);
  int64_t count = parsed.count;
  const std::vector<Problem>& notes = parsed.notes;

  ListState state = OpenList(drives, names);
  int64_t whole = static_cast<int64_t>(state.size / kRecordLength);
  int next = DecodeCounter(state.counter_bytes.value_or(""));
  if (next == 0) next = 1;
  std::vector<Problem> list_problems;
  if (state.exists && (next != whole + 1 || state.size % kRecordLength != 0)) {
    list_problems.push_back({0, 0,
                             names.list + " holds " + Records(whole) +
                                 (state.size % kRecordLength ? " and a torn one" : "") + " but its counter " +
                                 names.counter + " makes the next record " + std::to_string(next) +
                                 ": mend it first with lablist check --repair " + names.list});
  }
  if (whole + count > kMostRecords) {
    list_problems.push_back({0, 0,
                             names.list + " holds " + Records(whole) + "; with " + Records(count) +
                                 " more it would pass the counter's limit of " + Records(kMostRecords)});
  }

  auto by_place = [](const Problem& a, const Problem& b) {
    return std::tie(a.line, a.column) < std::tie(b.line, b.column);
  };
  std::stable_sort(parsed.problems.begin(), parsed.problems.end(), by_place);
  for (const Problem& note : notes) outside.Complain("lablist: " + ProblemLine(options.file, note) + "\n");
  if (state.in_use || !parsed.problems.empty() || !list_problems.empty()) {
    for (const Problem& problem : parsed.problems)
      outside.Complain("lablist: " + ProblemLine(options.file, problem) + "\n");
    for (const Problem& problem : list_problems) outside.Complain("lablist: " + problem.message + "\n");
    if (state.in_use) outside.Complain(FailureLine("lablist", Failure(FailureKind::kFileInUse, names.list)) + "\n");
    size_t problem_count = parsed.problems.size() + list_problems.size() + (state.in_use ? 1 : 0);
    outside.Complain("lablist: " + options.file + ": nothing imported (" + std::to_string(problem_count) +
                     (problem_count == 1 ? " problem" : " problems") + "); " + names.list + " and " + names.counter +
                     " are as they were\n");
    return CodeOf(state.in_use ? FailureKind::kFileInUse : FailureKind::kImportRefused);
  }

  std::string span =
      count == 0 ? "" : " as records " + std::to_string(whole + 1) + " to " + std::to_string(whole + count);
  if (options.dry_run) {
    outside.Print("would add " + Records(count) + " to " + names.list + span + "\n");
    return 0;
  }
  if (!state.exists) {
    state.file = drives.Open(names.list, OpenMode::kRandomAccess);  // created empty, as labnew does
    if (!state.file->TryLock()) throw Failure(FailureKind::kFileInUse, names.list);
  }
  try {
    state.file->WriteAt(state.size, parsed.records);
    state.file->Sync();
    CounterFile counter = CounterFile::Open(drives, names.counter);
    counter.Write(static_cast<int16_t>(whole + count + 1));
    counter.Close();
  } catch (const Failure&) {
    TakeBack(*state.file, state.size, drives, names, state.counter_bytes);
    throw;
  }
  state.file->Close();
  outside.Print("added " + Records(count) + " to " + names.list + span + "\n");
  return 0;
}

}  // namespace labels
