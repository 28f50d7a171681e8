#include "lablist/list_duplicates.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/label_record.h"
#include "core/list_entry.h"
#include "core/list_find.h"
#include "core/mailing_groups.h"
#include "lablist/list_backup.h"
#include "lablist/list_names.h"

namespace labels {
namespace {

constexpr int kNoneFound = 0;
constexpr int kSomeFound = 1;

std::string RecordNumber(int64_t n) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

std::string RecordLine(int64_t number, const LabelRecord& record) {
  return RecordNumber(number) + "  " + NameOf(record) + "  " + ExportText(record, Field::kAddress1) + "  " +
         ExportText(record, Field::kCityState) + "  " + ExportText(record, Field::kZip) + "\n";
}

}  // namespace

int FindDuplicates(Drives& drives, Outside& outside, const DuplicatesOptions& options) {
  ListNames names = NamesOfList(options.list);
  drives.Open(names.list, OpenMode::kReadExisting)->Close();
  std::unique_ptr<File> file = drives.Open(names.list, OpenMode::kRandomAccess);
  if (options.remove && !file->TryLock()) throw Failure(FailureKind::kFileInUse, names.list);
  std::string bytes(file->Size(), '\0');
  bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));

  std::vector<LabelRecord> records;
  std::vector<int64_t> numbers;
  for (size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
    LabelRecord record(std::string_view(bytes).substr(at, kRecordLength));
    if (record.status() != kActive) continue;
    records.push_back(record);
    numbers.push_back(static_cast<int64_t>(at / kRecordLength) + 1);
  }
  std::vector<std::vector<size_t>> groups =
      GroupRecords(records, options.households ? Grouping::kHousehold : Grouping::kSamePerson);

  std::string report;
  for (const std::vector<size_t>& group : groups) {
    if (!report.empty()) report += "\n";
    for (size_t i : group) report += RecordLine(numbers[i], records[i]);
  }

  if (options.remove && !groups.empty()) {
    std::string changed = bytes;
    std::string deleted;
    int64_t count = 0;
    for (const std::vector<size_t>& group : groups) {
      size_t kept = options.keep_last ? group.back() : group.front();
      for (size_t i : group) {
        if (i == kept) continue;
        changed[static_cast<size_t>(numbers[i] - 1) * kRecordLength] = kDeleted;
        deleted += (count++ ? ", " : "") + std::to_string(numbers[i]);
      }
    }
    std::optional<std::string> counter_bytes = ReadIfExists(drives, names.counter);
    std::string backup = BackUpList(drives, names, bytes, counter_bytes);
    std::unique_ptr<File> replacement = drives.Open(names.list, OpenMode::kReplace);
    replacement->WriteAt(0, changed);
    replacement->Close();
    report += "\n" + backup + names.list + ": marked " + std::to_string(count) + (count == 1 ? " record" : " records") +
              " deleted: " + deleted + "\n";
  }
  file->Close();
  if (!options.quiet) outside.Print(report);
  return groups.empty() ? kNoneFound : kSomeFound;
}

}  // namespace labels
