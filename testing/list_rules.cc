/*
 * Compares the files on the drives after a run, with expectations that record a mismatch and let
 * the test go on. One check sets each counter on drive B against the size of its label file; the
 * other accepts just two contents for a key file.
 */
#include "testing/list_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"

namespace labels::testing {

void ExpectCountersCountOnlyWrittenRecords(const FaultyDrives& drives) {
  // The X is arbitrary: only its parent, the folder of drive B, is used.
  std::filesystem::path drive_b = std::filesystem::path(drives.Path("B:X")).parent_path();
  if (!std::filesystem::is_directory(drive_b)) return;
  for (const auto& entry : std::filesystem::directory_iterator(drive_b)) {
    std::string name = entry.path().filename().string();
    if (name.find('.') != std::string::npos) continue;  // counters have no extension
    std::string list = "B:LAB." + name;
    // The division drops a partly written last record, and a missing list counts as 0 records.
    int64_t records = drives.Exists(list) ? static_cast<int64_t>(drives.ReadAll(list).size() / kRecordLength) : 0;
    // A counter holds the next record number: 4 stands for 3 records, so the list must hold at
    // least 3.
    int highest = DecodeCounter(drives.ReadAll("B:" + name)) - 1;
    EXPECT_LE(highest, records) << "B:" << name << " counts " << highest << " records, " << list << " holds "
                                << records;
  }
}

void ExpectKeyFileAsItWasOrComplete(const FaultyDrives& drives, std::string_view name, const std::string& before,
                                    const std::string& complete) {
  std::string now = drives.ReadAll(name);
  EXPECT_TRUE(now == before || now == complete) << name << " holds " << now.size() << " bytes: neither as it was ("
                                                << before.size() << ") nor complete (" << complete.size() << ")";
}

}  // namespace labels::testing
