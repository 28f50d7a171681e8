#include "lablist/list_backup.h"

#include <gtest/gtest.h>

#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/label_list.h"
#include "testing/small_file_system.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeOutside;
using testing::FaultyDrives;
using testing::MakeRecord;

// A list whose counter runs behind its records, so that check --repair backs it up.
std::string WriteListToMend(FaultyDrives& drives, const std::string& list, const std::string& counter) {
  std::string records =
      std::string(MakeRecord({.last = "ONE"}).bytes()) + std::string(MakeRecord({.last = "TWO"}).bytes());
  drives.WriteAll(list, records);
  drives.WriteAll(counter, EncodeCounterRecord(2));
  return records;
}

// Existing backups stay as they are: the next pair of names that is free on both sides is
// used and named; a backup name that is the list or its counter is skipped.
TEST(ListBackupTest, ABackupNeverReplacesAnotherNorTheListItself) {
  struct Case {
    const char* list;
    const char* counter;
    std::vector<const char*> taken;  // backups there before
    const char* list_backup;
    const char* counter_backup;
  } cases[] = {
      {"B:LAB.004", "B:004", {}, "B:LAB004.BAK", "B:004.BAK"},
      {"B:LAB.004", "B:004", {"B:LAB004.BAK", "B:004.BAK"}, "B:LAB004.B01", "B:004.B01"},
      {"B:LAB.004", "B:004", {"B:004.BAK"}, "B:LAB004.B01", "B:004.B01"},  // half a pair is taken
      {"B:LAB.004", "B:004", {"B:LAB004.BAK", "B:LAB004.B01", "B:004.B02"}, "B:LAB004.B03", "B:004.B03"},
      {"B:BAK.BAK", "B:BAK", {}, "B:BAKBAK.B01", "B:BAK.B01"},  // B:BAK.BAK is the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " with " + std::to_string(c.taken.size()) + " taken");
    testing::TestPlatform test;
    std::string records = WriteListToMend(test.drives, c.list, c.counter);
    for (const char* name : c.taken) test.drives.WriteAll(name, "OLD BACKUP");
    FakeOutside outside;
    EXPECT_EQ(RunLablist(test.drives, outside, {"check", "--repair", c.list}), 0) << outside.err;
    EXPECT_NE(outside.out.find(std::string("copied to ") + c.list_backup + " and " + c.counter_backup + "\n"),
              std::string::npos)
        << outside.out;
    EXPECT_EQ(test.drives.ReadAll(c.list_backup), records);
    EXPECT_EQ(test.drives.ReadAll(c.counter_backup), EncodeCounterRecord(2));
    for (const char* name : c.taken) EXPECT_EQ(test.drives.ReadAll(name), "OLD BACKUP") << name;
    EXPECT_EQ(test.drives.ReadAll(c.list), records);
    EXPECT_EQ(DecodeCounter(test.drives.ReadAll(c.counter)), 3);
  }
}

TEST(ListBackupTest, WhenEveryNameIsTakenNothingChanges) {
  testing::TestPlatform test;
  std::string records = WriteListToMend(test.drives, "B:LAB.004", "B:004");
  for (int generation = 0; generation <= 99; ++generation)
    test.drives.WriteAll(BackupNameOf("B:LAB.004", generation), "X");
  FakeOutside outside;
  EXPECT_EQ(RunLablist(test.drives, outside, {"check", "--repair", "B:LAB.004"}), 64);
  EXPECT_NE(outside.err.find("no free backup name: B:LAB004.BAK to B:LAB004.B99 are all taken"), std::string::npos)
      << outside.err;
  EXPECT_EQ(DecodeCounter(test.drives.ReadAll("B:004")), 2);
}

// On a disk that cannot take the backup, the repair fails "disk full" and leaves the old
// backups, the list and its counter as they were, and no emptied or torn backup.
TEST(ListBackupTest, AFullDiskLeavesNoTornBackup) {
  testing::SmallFileSystem disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "skipped: cannot mount a small file system here";
  FaultyDrives drives(disk.path());
  std::string records;
  for (int i = 0; i < 200; ++i) records += MakeRecord({.last = "R" + std::to_string(i)}).bytes();
  drives.WriteAll("B:LAB.004", records);
  drives.WriteAll("B:004", EncodeCounterRecord(2));
  drives.WriteAll("B:LAB004.BAK", "OLD BACKUP");
  drives.WriteAll("B:004.BAK", "OLD COUNTER");
  disk.FillLeaving(8192);
  FakeOutside outside;
  EXPECT_EQ(RunLablist(drives, outside, {"check", "--repair", "B:LAB.004"}), 61) << outside.err;
  EXPECT_EQ(drives.ReadAll("B:LAB004.BAK"), "OLD BACKUP");
  EXPECT_EQ(drives.ReadAll("B:004.BAK"), "OLD COUNTER");
  EXPECT_FALSE(drives.Exists("B:LAB004.B01"));
  EXPECT_EQ(drives.ReadAll("B:LAB.004"), records);
  EXPECT_EQ(DecodeCounter(drives.ReadAll("B:004")), 2);
  EXPECT_EQ(testing::FilesIn(disk.path() + "/B"),
            (std::vector<std::string>{"004", "004.BAK", "LAB.004", "LAB004.BAK"}));
}

}  // namespace
}  // namespace labels
