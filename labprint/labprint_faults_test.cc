// labprint when a file operation or the printer fails part way: the failure reaches the
// caller, the menu is not started, and no file on the drives is changed.
#include <gtest/gtest.h>

#include "core/files/key_file.h"
#include "core/ports/failure.h"
#include "labprint/labprint.h"
#include "labprint/labprint_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/key_script.h"
#include "testing/list_rules.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::Answers;
using testing::FixtureRecords;
using testing::TestPlatform;

const std::string kKeyFile = EncodeKeyLines(testing::kFixtureZipOrder);

std::string FixtureBytes() {
  std::string bytes;
  for (const LabelRecord& record : FixtureRecords()) bytes += record.bytes();
  return bytes;
}

// A list and its key file on drive A, and the answers of one run in zip order, with the
// alignment test, to the end of the list.
void PrepareZipOrderRun(TestPlatform& t) {
  testing::WriteLabelList(t.drives, "000", FixtureRecords());
  t.drives.WriteAll("A:SRTLAB.KEY", kKeyFile);
  t.console.Keys(Answers({"ABC", "Y", "Y", "LAB.000", "Y", "A", "1", "", "N"}));
}

void ExpectListUntouched(TestPlatform& t) {
  EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), FixtureBytes());
  EXPECT_EQ(t.drives.ReadAll("A:SRTLAB.KEY"), kKeyFile);
  testing::ExpectCountersCountOnlyWrittenRecords(t.drives);
  EXPECT_FALSE(t.launcher.started());
}

TEST(LabprintFaultTest, EveryFailingFileOperationEndsTheRunAndChangesNoFile) {
  testing::SweepResult result = testing::SweepFaults(
      PrepareZipOrderRun, [](TestPlatform& t) { RunLabprint(t.platform, {}); },
      [](TestPlatform& t, const testing::FaultCase&) { ExpectListUntouched(t); });
  // existence check, the list's open, the counter's open, read and close, the key file's
  // open, reads and close, the one read of the records' block
  EXPECT_GE(result.operations, 11);
}

TEST(LabprintFaultTest, APrinterThatStopsTakingBytesEndsTheRunWithAPrinterFailure) {
  TestPlatform clean;
  PrepareZipOrderRun(clean);
  RunLabprint(clean.platform, {});
  const long printed = static_cast<long>(clean.printer.bytes_.size());
  ASSERT_GT(printed, 100);

  // at once, inside the alignment rows, inside the labels, at the last byte
  for (long take : {0L, 20L, printed / 2, printed - 1}) {
    SCOPED_TRACE("fails after " + std::to_string(take) + " bytes");
    TestPlatform t;
    PrepareZipOrderRun(t);
    t.printer.fail_after_bytes_ = take;
    try {
      RunLabprint(t.platform, {});
      ADD_FAILURE() << "the run ended as if printed";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
    }
    EXPECT_EQ(t.printer.bytes_, clean.printer.bytes_.substr(0, static_cast<size_t>(take)));
    ExpectListUntouched(t);
  }
}

}  // namespace
}  // namespace labels
