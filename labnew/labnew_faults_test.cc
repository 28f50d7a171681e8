// labnew when a file operation fails: the failure reaches the caller, the menu is not
// started, and the lists already on the drive are as they were.
#include <gtest/gtest.h>

#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "labnew/labnew.h"
#include "testing/fault_sweep.h"
#include "testing/list_rules.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::TestPlatform;

const std::string kList = std::string(2 * 169, 'r');

TEST(LabnewFaultTest, EveryFailingFileOperationEndsTheRunAndLeavesTheOtherListsAlone) {
  auto prepare = [](TestPlatform& t) {
    t.drives.WriteAll("B:LAB.000", kList);
    t.drives.WriteAll("B:000", EncodeCounterRecord(3));
    // two new files: a failure in the second pass comes after the first completed
    t.console.Keys("xLAB.005<Enter>Y<Enter>xLAB.006<Enter>N<Enter>");
  };
  auto run = [](TestPlatform& t) { RunLabnew(t.platform, {}); };
  auto check = [](TestPlatform& t, const testing::FaultCase&) {
    EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), kList);
    EXPECT_EQ(t.drives.ReadAll("B:000"), EncodeCounterRecord(3));
    EXPECT_FALSE(t.drives.Exists("B:005"));
    EXPECT_FALSE(t.drives.Exists("B:006"));
    testing::ExpectCountersCountOnlyWrittenRecords(t.drives);
    EXPECT_FALSE(t.launcher.started());
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run, check);
  EXPECT_EQ(result.operations, 4);  // each file's open and close
}

}  // namespace
}  // namespace labels
