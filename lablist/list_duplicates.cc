#include "lablist/list_duplicates.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/label_record.h"
#include "core/list_entry.h"
#include "core/list_find.h"
#include "core/mailing_groups.h"
#include "lablist/list_names.h"
#include "lablist/list_rewrite.h"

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
  std::optional<ListToRewrite> rewrite;
  std::string bytes;
  if (options.remove) {
    rewrite = OpenListToRewrite(drives, names);
    bytes = rewrite->bytes;
  } else {
    std::unique_ptr<File> file = drives.Open(names.list, OpenMode::kReadExisting);
    bytes.resize(file->Size());
    bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
    file->Close();
  }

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

  if (rewrite && !groups.empty()) {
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
    std::string backup = RewriteList(drives, names, *rewrite, changed);
    report += "\n" + backup + names.list + ": marked " + std::to_string(count) + (count == 1 ? " record" : " records") +
              " deleted: " + deleted + "\n";
  }
  if (!options.quiet) outside.Print(report);
  return groups.empty() ? kNoneFound : kSomeFound;
}

}  // namespace labels
