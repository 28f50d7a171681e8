#include "core/jobs/run_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "core/jobs/key_list.h"
#include "testing/faulty_drives.h"
#include "testing/label_list.h"

namespace labels {
namespace {

// A zip-order run longer than two windows, starting and ending inside one, over a shuffled
// key list: each position gets its own record, read from the file in as few passes as there
// are windows.
TEST(RunRecordsTest, EveryPositionGetsItsRecordAcrossWindows) {
  testing::TempDir dir;
  testing::FaultyDrives drives(dir.path());
  const int count = static_cast<int>(2 * RunRecords::kWindow + 300);
  std::vector<LabelRecord> records;
  for (int n = 1; n <= count; ++n) {
    records.push_back(testing::MakeRecord({.last = "R" + std::to_string(n), .city_state = "X", .zip = "12345"}));
  }
  testing::WriteLabelList(drives, "000", records);
  std::vector<int32_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  KeyList keys(order);
  LabelFileReader file = LabelFileReader::OpenForUse(drives, "B:LAB.000");
  PrintRun run{.definition = "ABC",
               .key_list = &keys,
               .current = 100,
               .last = count - 7,
               .label_file_name = "B:LAB.000",
               .label_file = &file};
  RunRecords window(run);
  const size_t reads_before = drives.log_.size();
  for (int64_t position = run.current + 1; position <= run.last; ++position) {
    const int32_t number = order[static_cast<size_t>(position - 1)];
    const std::string expected = "R" + std::to_string(number) + "*";
    ASSERT_EQ(window.At(position).Get(Field::kLastName).substr(0, expected.size()), expected) << position;
  }
  const auto reads = static_cast<int64_t>(
      std::count_if(drives.log_.begin() + static_cast<std::ptrdiff_t>(reads_before), drives.log_.end(),
                    [](const std::string& entry) { return entry.rfind("read ", 0) == 0; }));
  const int64_t blocks = (count + LabelFileReader::kBlockRecords - 1) / LabelFileReader::kBlockRecords;
  EXPECT_LE(reads, 3 * blocks);  // three windows, each at most one pass
}

}  // namespace
}  // namespace labels
