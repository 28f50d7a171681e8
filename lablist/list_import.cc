#include "lablist/list_import.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "lablist/import_reading.h"
#include "lablist/list_commit.h"
#include "lablist/list_names.h"

namespace labels {
namespace {

// The largest record number the 16-bit counter can lead to: its next record number is at
// most 32767.
constexpr int64_t kMostRecords = 32766;

std::string Records(int64_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

ReadRules RulesOf(const ImportOptions& options, std::string_view bytes) {
  ReadRules rules;
  rules.format = options.vcard ? ImportFormat::kVcard : FormatOf(options.file, bytes);
  rules.encoding = options.encoding;
  rules.worksheet = options.worksheet;
  rules.layout = {options.address, options.strict};
  rules.store = {.drop_unknown = options.drop_unknown, .strict = options.strict};
  rules.columns = options.columns;
  rules.skip_incomplete = options.skip_incomplete;
  rules.most_records = kMostRecords;
  return rules;
}

// What keeps the list from taking the records: a counter that does not fit, or too many.
std::vector<Problem> ListProblems(const ListNames& names, const ListToAppend& state, const ImportedRecords& imported) {
  int64_t count = imported.count();
  int64_t whole = static_cast<int64_t>(state.size / kRecordLength);
  int next = DecodeCounter(state.counter_bytes.value_or(""));
  if (next == 0) next = 1;
  std::vector<Problem> problems;
  if (state.exists && (next != whole + 1 || state.size % kRecordLength != 0)) {
    problems.push_back({0, 0,
                        names.list + " holds " + Records(whole) +
                            (state.size % kRecordLength ? " and a torn one" : "") + " but its counter " +
                            names.counter + " makes the next record " + std::to_string(next) +
                            ": mend it first with lablist check --repair " + names.list});
  }
  if (whole + count > kMostRecords) {
    problems.push_back({0, 0,
                        names.list + " holds " + Records(whole) + "; with " + (imported.cut_short ? "more than " : "") +
                            Records(imported.cut_short ? kMostRecords : count) +
                            " more it would pass the counter's limit of " + Records(kMostRecords)});
  }
  return problems;
}

// Every note not yet written, and when the import cannot go on every problem and the
// refusal; the status to exit with, or nothing when the import goes on.
std::optional<int> Report(Outside& outside, const ImportOptions& options, const ListNames& names,
                          ImportedRecords& imported, const std::vector<Problem>& list_problems) {
  imported.notes.WriteAll();
  if (imported.problems.empty() && list_problems.empty()) return std::nullopt;
  auto by_place = [](const Problem& a, const Problem& b) {
    return std::tie(a.line, a.column) < std::tie(b.line, b.column);
  };
  if (!std::is_sorted(imported.problems.begin(), imported.problems.end(), by_place))
    std::stable_sort(imported.problems.begin(), imported.problems.end(), by_place);
  std::string said;
  for (const Problem& problem : imported.problems) said += "lablist: " + ProblemLine(options.file, problem) + "\n";
  for (const Problem& problem : list_problems) said += "lablist: " + problem.message + "\n";
  size_t problem_count = imported.problems.size() + list_problems.size();
  said += "lablist: " + options.file + ": nothing imported (" + std::to_string(problem_count) +
          (problem_count == 1 ? " problem" : " problems") + "); " + names.list + " and " + names.counter +
          " are as they were\n";
  outside.Complain(said);
  return CodeOf(FailureKind::kImportRefused);
}

// "; 3 notes, 1 value shortened, 1 left out" when there are any.
std::string Tally(const ImportedRecords& imported) {
  std::string tally;
  if (imported.notes.count() > 0)
    tally += std::to_string(imported.notes.count()) + (imported.notes.count() == 1 ? " note" : " notes");
  if (imported.shortened > 0) {
    tally += (tally.empty() ? "" : ", ") + std::to_string(imported.shortened) +
             (imported.shortened == 1 ? " value" : " values") + " shortened";
  }
  if (imported.skipped > 0) tally += (tally.empty() ? "" : ", ") + std::to_string(imported.skipped) + " left out";
  return tally.empty() ? "" : "; " + tally;
}

}  // namespace

int ImportList(Drives& drives, Outside& outside, const ImportOptions& options) {
  ListNames names = NamesOfList(options.list);
  std::string bytes = outside.ReadFile(options.file);
  ReadRules rules = RulesOf(options, bytes);
  // Locked before the file is read: the notes of a large import go out while it is read, and
  // a list held by another program is worth no word but that.
  ListToAppend state = OpenListToAppend(drives, names);
  if (state.in_use) {
    outside.Complain("lablist: " + names.list + ": " + DescriptionOf(FailureKind::kFileInUse) +
                     " by another program (error " + std::to_string(CodeOf(FailureKind::kFileInUse)) + ")\n");
    return CodeOf(FailureKind::kFileInUse);
  }
  // Duplicates are found once every record is read, and their notes go among the others.
  ImportedRecords imported =
      ReadImport(std::move(bytes), rules, outside, NoteLines(options.file, outside, !options.skip_duplicates));
  if (options.skip_duplicates) SkipDuplicates(imported, ReadIfExists(drives, names.list).value_or(""));
  int64_t count = imported.count();
  int64_t whole = static_cast<int64_t>(state.size / kRecordLength);
  if (std::optional<int> refused = Report(outside, options, names, imported, ListProblems(names, state, imported)))
    return *refused;

  std::string span =
      count == 0 ? "" : " as records " + std::to_string(whole + 1) + " to " + std::to_string(whole + count);
  if (options.dry_run) {
    outside.Print("would add " + Records(count) + " to " + names.list + span + Tally(imported) + "\n");
    return 0;
  }
  AppendToList(drives, names, state, imported.records, static_cast<int16_t>(whole + count + 1));
  outside.Print("added " + Records(count) + " to " + names.list + span + Tally(imported) + "\n");
  return 0;
}

}  // namespace labels
