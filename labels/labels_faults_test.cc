// The menu when reading drive B fails at any of its file operations: it says so on the menu,
// stays, and changes no file.
#include <gtest/gtest.h>

#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "labels/labels_menu.h"
#include "labels/print_jobs_fixture.h"
#include "testing/list_rules.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::TestPlatform;

// Three whole records of blanks, so that the next record number is 4.
const std::string kList = std::string(3 * 169, ' ');

// Two label files with counters, the first and last of those offered, so faults can strike early
// and late in the reading. The counter of LAB.011 is a single byte, which a rewrite at full length
// would change.
void Prepare(TestPlatform& t) {
  t.drives.WriteAll("B:LAB.000", kList);
  t.drives.WriteAll("B:000", EncodeCounterRecord(4));
  t.drives.WriteAll("B:LAB.011", "");
  t.drives.WriteAll("B:011", std::string(1, '\x01'));
}

// A run without faults first counts the drive operations of choosing labentry. Then each operation
// in turn is made to fail, once for each of three failure kinds, on a freshly prepared drive, so
// no run sees what an earlier one left.
TEST(LabelsFaultTest, EveryFailingReadOfTheDriveIsShownOnTheMenuWhichStays) {
  TestPlatform clean;
  Prepare(clean);
  clean.console.Keys("1a");
  testing::FakePrintJobs jobs;
  testing::FakeMenuHost host;
  RunLabels(clean.platform, jobs, host, {});
  ASSERT_EQ(clean.launcher.program_, "labentry");
  const long operations = clean.drives.ops_;
  // Two counters with three operations each make 6; fewer would mean that the loop below misses
  // some of them.
  ASSERT_GE(operations, 6);  // each counter's open, read and close

  for (long op = 1; op <= operations; ++op) {
    for (FailureKind kind : {FailureKind::kDeviceIo, FailureKind::kAccessDenied, FailureKind::kDriveNotReady}) {
      SCOPED_TRACE("fault " + std::to_string(op) + ": " + DescriptionOf(kind));
      TestPlatform t;
      Prepare(t);
      t.drives.fail_at_ = op;
      t.drives.fail_kind_ = kind;
      // The checks run between the two keys, while the menu shows the message and before x ends
      // it.
      t.console.Keys("1").Then([&] {
        EXPECT_NE(t.console.Row(23).find("DRIVE B CANNOT BE READ: "), std::string::npos) << t.console.Row(23);
        EXPECT_NE(t.console.Row(23).find("(ERROR " + std::to_string(CodeOf(kind)) + ")"), std::string::npos)
            << t.console.Row(23);
        // The message has no line break, so it takes row 23 alone.
        EXPECT_EQ(t.console.Row(24), "");
        EXPECT_EQ(t.console.Row(21), "                PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE");
      });
      t.console.Keys("x");
      EXPECT_EQ(RunLabels(t.platform, jobs, host, {}), 0);
      // Shows that the planted fault was really met; without this a run that never reached it
      // could pass.
      EXPECT_TRUE(t.drives.failed_);
      EXPECT_FALSE(t.launcher.started());
      EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), kList);
      EXPECT_EQ(t.drives.ReadAll("B:000"), EncodeCounterRecord(4));
      EXPECT_EQ(t.drives.ReadAll("B:011"), std::string(1, '\x01'));
      // LAB.001 was never made, so its counter must not appear either.
      EXPECT_FALSE(t.drives.Exists("B:001"));
      testing::ExpectCountersCountOnlyWrittenRecords(t.drives);
    }
  }
}

}  // namespace
}  // namespace labels
