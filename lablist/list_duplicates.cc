/*
 * Finds groups of active records that belong together, prints them one block per group and, when
 * asked, marks the surplus ones deleted. The records come either from the bytes a rewrite has
 * loaded or from piecewise reads of the file, and keep their place in the list as a number.
 * Grouping works on indexes into those active records; the numbers lead back from an index to the
 * list's bytes. With deletion, the rewrite is opened before grouping, so the numbers fit the very
 * bytes that are changed.
 */
#include "lablist/list_duplicates.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/list_entry.h"
#include "core/files/list_find.h"
#include "core/ports/failure.h"
#include "core/postal/mailing_groups.h"
#include "lablist/list_names.h"
#include "lablist/list_rewrite.h"

namespace labels {
namespace {

constexpr int kNoneFound = 0;
constexpr int kSomeFound = 1;

// Pads to five digits: 12 becomes "00012", while 123456 stays whole.
std::string RecordNumber(int64_t n) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// The record's number, its name and each of its address lines that holds text: an address
// at home its street lines, city state and zip, one abroad its street, its city line (where
// its postcode is) and its country.
std::string RecordLine(int64_t number, const LabelRecord& record) {
  std::string line = RecordNumber(number) + "  " + NameOf(record);
  for (Field field : {Field::kAddress1, Field::kAddress2, Field::kCityState, Field::kZip}) {
    std::string text = ExportText(record, field);
    if (!text.empty()) line += "  " + text;
  }
  return line + "\n";
}

// The active records of the list's bytes and their numbers.
struct ActiveRecords {
  // Parallel vectors: records[i] has number numbers[i], so both must grow together. Groups hold
  // such an i, not a record number.
  std::vector<LabelRecord> records;
  std::vector<int64_t> numbers;
};

void AddActive(std::string_view bytes, int64_t first_number, ActiveRecords& active) {
  // Bytes after the last whole record are passed over.
  for (size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
    LabelRecord record(bytes.substr(at, kRecordLength));
    // A skipped record still uses up its number: if record 2 is not active, the next one is still
    // 3.
    if (record.status() != kActive) continue;
    active.records.push_back(record);
    active.numbers.push_back(first_number + static_cast<int64_t>(at / kRecordLength));
  }
}

ActiveRecords ActiveRecordsOf(const std::string& bytes) {
  ActiveRecords active;
  active.records.reserve(bytes.size() / kRecordLength);
  active.numbers.reserve(bytes.size() / kRecordLength);
  AddActive(bytes, 1, active);
  return active;
}

// The same read from the list a piece at a time, so that its records are held once.
ActiveRecords ReadActiveRecords(Drives& drives, const ListNames& names) {
  std::unique_ptr<File> file = drives.Open(names.list, OpenMode::kReadExisting);
  ActiveRecords active;
  uint64_t size = file->Size();
  active.records.reserve(size / kRecordLength);
  active.numbers.reserve(size / kRecordLength);
  // A whole number of records, so none straddles two pieces; the second piece starts at record
  // 513.
  std::string piece(512 * kRecordLength, '\0');
  for (uint64_t at = 0;; at += piece.size()) {
    size_t got = file->ReadAt(at, piece.data(), piece.size());
    AddActive(std::string_view(piece).substr(0, got), static_cast<int64_t>(at / kRecordLength) + 1, active);
    // A short read ends the list. One of exactly 512 records takes a second read, which gets 0
    // bytes and adds nothing.
    if (got < piece.size()) break;
  }
  file->Close();
  return active;
}

// Marks all but the kept record of each group deleted in bytes; returns their numbers, as
// "12, 15".
std::string MarkDeleted(std::string& bytes, const ActiveRecords& active, const std::vector<std::vector<size_t>>& groups,
                        const DuplicatesOptions& options, int64_t& count) {
  const std::vector<int64_t>& keep = options.keep_records;
  auto named = [&](size_t i) { return std::find(keep.begin(), keep.end(), active.numbers[i]) != keep.end(); };
  std::string deleted;
  for (const std::vector<size_t>& group : groups) {
    bool names_one = std::any_of(group.begin(), group.end(), named);
    size_t first_kept = options.keep_last ? group.back() : group.front();
    for (size_t i : group) {
      // In a group of records 12, 15 and 20, naming 15 deletes 12 and 20; naming none deletes 15
      // and 20, or 12 and 15 with keep_last. All named records of a group stay.
      if (names_one ? named(i) : i == first_kept) continue;
      // Record n starts at (n - 1) * kRecordLength with its status byte. Only that byte changes,
      // so no record moves.
      bytes[static_cast<size_t>(active.numbers[i] - 1) * kRecordLength] = kDeleted;
      deleted += (count++ ? ", " : "") + std::to_string(active.numbers[i]);
    }
  }
  return deleted;
}

}  // namespace

int FindDuplicates(Drives& drives, Outside& outside, const DuplicatesOptions& options) {
  ListNames names = NamesOfList(options.list);
  std::optional<ListToRewrite> rewrite;
  if (options.remove) rewrite = OpenListToRewrite(drives, names);
  ActiveRecords active = rewrite ? ActiveRecordsOf(rewrite->bytes) : ReadActiveRecords(drives, names);
  std::vector<std::vector<size_t>> groups =
      GroupRecords(active.records, options.households ? Grouping::kHousehold : Grouping::kSamePerson);
  std::string report;
  for (const std::vector<size_t>& group : groups) {
    if (!report.empty()) report += "\n";
    for (size_t i : group) report += RecordLine(active.numbers[i], active.records[i]);
  }
  // Without a group the list is not rewritten.
  if (rewrite && !groups.empty()) {
    int64_t count = 0;
    std::string bytes = rewrite->bytes;
    std::string deleted = MarkDeleted(bytes, active, groups, options, count);
    std::string backup = RewriteList(drives, names, *rewrite, bytes);
    report += "\n" + backup + names.list + ": marked " + std::to_string(count) + (count == 1 ? " record" : " records") +
              " deleted: " + deleted + "\n";
  }
  // Quiet drops only the output; the deletion has already been done.
  if (!options.quiet) outside.Print(report);
  return groups.empty() ? kNoneFound : kSomeFound;
}

}  // namespace labels
