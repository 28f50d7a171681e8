#include "lablist/list_import.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/failure.h"
#include "core/label_record.h"
#include "core/record_counter.h"
#include "lablist/csv_layouts.h"
#include "lablist/list_commit.h"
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
  // Row by row: a list of thousands is never held as rows or entries. Nothing is reserved
  // ahead by line: a line takes room only once it has made a record.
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

}  // namespace

int ImportList(Drives& drives, Outside& outside, const ImportOptions& options) {
  ListNames names = NamesOfList(options.list);
  std::string text = outside.ReadFile(options.file);
  Parsed parsed = ParseFile(text, options.vcard || NamesVcard(options.file) || LooksLikeVcard(text), options.truncate);
  int64_t count = parsed.count;
  const std::vector<Problem>& notes = parsed.notes;

  ListToAppend state = OpenListToAppend(drives, names);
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
  AppendToList(drives, names, state, parsed.records, static_cast<int16_t>(whole + count + 1));
  outside.Print("added " + Records(count) + " to " + names.list + span + "\n");
  return 0;
}

}  // namespace labels
