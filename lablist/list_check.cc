#include "lablist/list_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "core/failure.h"
#include "core/label_record.h"
#include "core/list_entry.h"
#include "core/record_counter.h"
#include "core/upper_case.h"
#include "lablist/list_backup.h"
#include "lablist/list_names.h"

namespace labels {
namespace {

struct Findings {
  std::vector<std::string> faults;
  std::vector<std::string> notes;
  int64_t deleted = 0;
};

void CheckRecord(const LabelRecord& record, int64_t n, Findings& findings) {
  std::string where = "record " + std::to_string(n) + ": ";
  if (record.status() != kActive) ++findings.deleted;
  if (record.status() != kActive && record.status() != kDeleted) {
    findings.notes.push_back(where + "status byte " + ExportText(record, Field::kStatus) +
                             " (neither blank nor D) counts as deleted");
  }
  for (Field field : kColumnOrder) {
    std::string_view bytes = record.Get(field);
    for (size_t i = 0; i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte < 32 || byte == 127) {
        findings.faults.push_back(where + std::string(FieldTitleOf(field)) + ": control byte " + std::to_string(byte) +
                                  " at position " + std::to_string(i + 1));
        break;
      }
    }
    if (IsTextField(field) && bytes.find(kEndMarker) == std::string_view::npos && bytes.back() == ' ') {
      findings.notes.push_back(where + std::string(FieldTitleOf(field)) + ": ends in blanks without its end marker");
    }
  }
}

void FindDuplicates(const std::vector<LabelRecord>& records, Findings& findings) {
  std::map<std::string, int64_t> by_name, by_address;
  for (size_t i = 0; i < records.size(); ++i) {
    const LabelRecord& record = records[i];
    int64_t n = static_cast<int64_t>(i) + 1;
    std::string zip = ExportText(record, Field::kZip);
    std::string last = ExportText(record, Field::kLastName), first = ExportText(record, Field::kFirstName);
    std::string address = ExportText(record, Field::kAddress1);
    auto note = [&](std::map<std::string, int64_t>& seen, const std::string& key, const std::string& what) {
      auto [it, fresh] = seen.emplace(Lower(key), n);
      if (!fresh) {
        findings.notes.push_back("records " + std::to_string(it->second) + " and " + std::to_string(n) + ": same " +
                                 what);
      }
    };
    if (!last.empty() || !first.empty())
      note(by_name, last + "\n" + first + "\n" + zip, "name and zip (" + last + ", " + first + " " + zip + ")");
    if (!address.empty()) note(by_address, address + "\n" + zip, "address and zip (" + address + " " + zip + ")");
  }
}

}  // namespace

int CheckList(Drives& drives, Outside& outside, const CheckOptions& options) {
  ListNames names = NamesOfList(options.list);
  drives.Open(names.list, OpenMode::kReadExisting)->Close();
  std::unique_ptr<File> file = drives.Open(names.list, OpenMode::kRandomAccess);
  if (options.repair && !file->TryLock()) throw Failure(FailureKind::kFileInUse, names.list);
  std::string bytes(file->Size(), '\0');
  bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
  std::optional<std::string> counter_bytes = ReadIfExists(drives, names.counter);

  int64_t whole = static_cast<int64_t>(bytes.size() / kRecordLength);
  size_t torn = bytes.size() % kRecordLength;
  int counter = DecodeCounter(counter_bytes.value_or(""));
  Findings findings;
  std::vector<LabelRecord> records;
  records.reserve(static_cast<size_t>(whole));
  for (int64_t n = 1; n <= whole; ++n) {
    records.emplace_back(std::string_view(bytes).substr(static_cast<size_t>(n - 1) * kRecordLength, kRecordLength));
    CheckRecord(records.back(), n, findings);
  }
  FindDuplicates(records, findings);

  bool counter_fits = counter == whole + 1 || (counter == 0 && whole == 0);
  if (!counter_fits) {
    std::string said = counter_bytes ? "counter " + names.counter + " says " + std::to_string(counter) +
                                           " (records 1 to " + std::to_string(counter - 1) + ")"
                                     : "there is no counter " + names.counter;
    findings.faults.insert(findings.faults.begin(),
                           said + " but the file holds " + std::to_string(whole) + " whole records");
  }
  if (torn) {
    findings.faults.insert(
        findings.faults.begin(),
        "the file ends in " + std::to_string(torn) + " bytes of a torn record after record " + std::to_string(whole));
  }

  outside.Print(names.list + ": " + std::to_string(whole) + " records, " + std::to_string(findings.deleted) +
                " deleted, counter " + (counter_bytes ? std::to_string(counter) : "missing") + "\n");
  for (const std::string& fault : findings.faults) outside.Print(names.list + ": fault: " + fault + "\n");
  for (const std::string& note : findings.notes) outside.Print(names.list + ": note: " + note + "\n");

  size_t mendable = (counter_fits ? 0 : 1) + (torn ? 1 : 0);
  if (options.repair && mendable > 0 && whole + 1 <= 32767) {
    outside.Print(BackUpList(drives, names, bytes, counter_bytes));
    if (torn) {
      file->Truncate(static_cast<uint64_t>(whole) * kRecordLength);
      file->Sync();
      outside.Print(names.list + ": repaired: cut the " + std::to_string(torn) + " bytes after record " +
                    std::to_string(whole) + "\n");
    }
    if (!counter_fits) {
      CounterFile counter_file = CounterFile::Open(drives, names.counter);
      counter_file.Write(static_cast<int16_t>(whole + 1));
      counter_file.Close();
      outside.Print(names.list + ": repaired: counter " + names.counter + " set to " + std::to_string(whole + 1) +
                    "\n");
    }
    findings.faults.erase(findings.faults.begin(), findings.faults.begin() + static_cast<long>(mendable));
  }
  file->Close();
  return findings.faults.empty() ? 0 : CodeOf(FailureKind::kListFaults);
}

}  // namespace labels
