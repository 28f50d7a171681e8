/*
 * Runs a small writer of records and counter through the fault sweep, starting from an empty label
 * file.
 */
#include "common/testing/fault_sweep.h"

#include <gtest/gtest.h>

#include "common/label_file.h"
#include "common/record_counter.h"

namespace labels::testing {
namespace {

// Appends two records, each followed by the counter, as an entry program does.
void AppendTwo(TestPlatform& test) {
  LabelFile file = LabelFile::OpenForUse(test.drives, "B:LAB.000");
  CounterFile counter = CounterFile::Open(test.drives, "B:000");
  for (int n = 1; n <= 2; ++n) {
    LabelRecord record;
    record.SetText(Field::kLastName, "N" + std::to_string(n));
    file.Write(n, record);
    file.Sync();
    // The counter moves to n + 1, so to 2 after record 1, and only once that record is synced; it
    // is not advanced for a record whose write failed.
    counter.Write(static_cast<int16_t>(n + 1));
  }
  counter.Close();
  file.Close();
}

TEST(FaultSweepTest, EveryOperationOfACarefulWriterFailsCleanly) {
  SweepResult result = SweepFaults([](TestPlatform& test) { test.drives.WriteAll("B:LAB.000", ""); }, AppendTwo);
  EXPECT_GT(result.operations, 8);
  // Three faulted runs are expected for each operation: 9 operations would give 27.
  EXPECT_EQ(result.faulted_runs, result.operations * 3);
}

}  // namespace
}  // namespace labels::testing
