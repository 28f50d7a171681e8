#include "testing/fault_sweep.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/files/label_file.h"
#include "core/files/record_counter.h"
#include "testing/list_rules.h"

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
    counter.Write(static_cast<int16_t>(n + 1));
  }
  counter.Close();
  file.Close();
}

TEST(FaultSweepTest, EveryOperationOfACarefulWriterFailsCleanly) {
  SweepResult result = SweepFaults([](TestPlatform& test) { test.drives.WriteAll("B:LAB.000", ""); }, AppendTwo);
  EXPECT_GT(result.operations, 8);
  EXPECT_EQ(result.faulted_runs, result.operations * 3);
}

// Writes a record in one write that a full disk tears, with nothing to take the part back.
void WriteTearable(TestPlatform& test) {
  std::unique_ptr<File> file = test.drives.Open("B:LAB.000", OpenMode::kRandomAccess);
  file->WriteAt(0, LabelRecord().bytes());
  file->Close();
}

TEST(FaultSweepTest, ATornRecordIsReported) {
  auto prepare = [](TestPlatform& test) {
    test.drives.WriteAll("B:LAB.000", "");
    test.drives.tear_block_ = 64;
  };
  EXPECT_NONFATAL_FAILURE(SweepFaults(prepare, WriteTearable, nullptr, {FailureKind::kDiskFull}),
                          "B:LAB.000 holds a content it never held in the clean run (64 bytes)");
}

// Counts the record before it is written.
void CountBeforeWriting(TestPlatform& test) {
  LabelFile file = LabelFile::OpenForUse(test.drives, "B:LAB.000");
  CounterFile counter = CounterFile::Open(test.drives, "B:000");
  counter.Write(2);
  file.Write(1, LabelRecord());
  counter.Close();
  file.Close();
}

TEST(FaultSweepTest, ACounterAheadOfItsRecordsIsReported) {
  auto prepare = [](TestPlatform& test) {
    test.drives.WriteAll("B:LAB.000", "");
    test.drives.fail_only_ = {FileOp::kWrite};  // the counter's write, then the record's
  };
  auto check = [](TestPlatform& test, const FaultCase&) { ExpectCountersCountOnlyWrittenRecords(test.drives); };
  EXPECT_NONFATAL_FAILURE(SweepFaults(prepare, CountBeforeWriting, check, {FailureKind::kDiskFull}),
                          "B:000 counts 1 records, B:LAB.000 holds 0");
}

}  // namespace
}  // namespace labels::testing
