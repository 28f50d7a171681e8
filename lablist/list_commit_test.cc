#include "lablist/list_commit.h"

#include <gtest/gtest.h>

#include "core/files/label_file.h"
#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "host/host_drives.h"
#include "lablist/list_import.h"
#include "lablist/outside_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeOutside;
using testing::FaultyDrives;
using testing::MakeRecord;
using testing::TestPlatform;

constexpr int kImported = 20000;

std::string ManyRecordsCsv(int count, const std::string& prefix) {
  std::string csv = "last_name,zip\r\n";
  for (int i = 0; i < count; ++i) csv += prefix + std::to_string(i) + "," + std::to_string(10000 + i % 90000) + "\r\n";
  return csv;
}

// The records a reading program takes from the list at this moment (what labprint, labsort
// and export go through), or "<none>" when there is no list to read.
std::string ReadAsTheReadersDo(Drives& drives, const std::string& list, const std::string& counter) {
  try {
    LabelFileReader reader = LabelFileReader::OpenForUse(drives, list);
    ListExtent extent = ReadListExtent(drives, counter, reader);
    std::string bytes;
    for (const LabelRecord& record : reader.ReadFirst(extent.highest)) bytes += record.bytes();
    reader.Close();
    return bytes;
  } catch (const Failure& failure) {
    if (failure.kind() == FailureKind::kFileNotFound) return "<none>";
    return std::string("<") + DescriptionOf(failure.kind()) + ">";
  }
}

// Runs an import of kImported records onto B:LAB.003 (one record before it) with a reader
// looking at the list before every file operation the import makes, as a program started at
// that moment, or run after a kill -9 there, would.
class ImportSeenWholeTest : public ::testing::Test {
 protected:
  static void Prepare(TestPlatform& test) {
    testing::WriteLabelList(test.drives, "003", {MakeRecord({.last = "BEFORE", .zip = "00001"})});
  }
  static int Import(TestPlatform& test) {
    FakeOutside outside;
    outside.files["in.csv"] = ManyRecordsCsv(kImported, "NEW");
    return ImportList(test.drives, outside, {"in.csv", "B:LAB.003"});
  }

  void SetUp() override {
    TestPlatform clean;
    Prepare(clean);
    HostDrives reader_drives([&](char drive) { return clean.dir.path() + "/" + drive; });
    before_ = ReadAsTheReadersDo(reader_drives, "B:LAB.003", "B:003");
    ASSERT_EQ(Import(clean), 0);
    after_ = ReadAsTheReadersDo(reader_drives, "B:LAB.003", "B:003");
    ASSERT_EQ(after_.size(), (kImported + 1) * kRecordLength);
    clean_ops_ = clean.drives.log_.size();
  }

  // Watches every operation of the import on test's drives; returns the number of looks.
  int WatchWithAReader(TestPlatform& test, bool& saw_after) {
    auto looks = std::make_shared<int>(0);
    auto reader_drives =
        std::make_shared<HostDrives>([root = test.dir.path()](char drive) { return root + "/" + drive; });
    auto renamed = std::make_shared<bool>(false);
    test.drives.before_op_ = [this, looks, reader_drives, renamed, &saw_after](const std::string& op) {
      std::string seen = ReadAsTheReadersDo(*reader_drives, "B:LAB.003", "B:003");
      ++*looks;
      // Up to the rename that puts the list in place, no reader sees a new record.
      if (seen == after_ && *renamed) {
        saw_after = true;
      } else {
        EXPECT_EQ(seen, before_) << "before " << op << " a reader sees " << seen.size() / kRecordLength
                                 << " records and " << seen.size() % kRecordLength << " bytes";
      }
      if (op.rfind("rename B:LAB.003", 0) == 0) *renamed = true;
    };
    return 0;
  }

  std::string before_, after_;
  size_t clean_ops_ = 0;
};

// A reader at every instant of an import, which is also what a kill -9 at that instant
// leaves: the list as it was or with every new record, never between.
TEST_F(ImportSeenWholeTest, AReaderAtEveryOperationSeesTheListBeforeOrWhole) {
  TestPlatform test;
  Prepare(test);
  bool saw_after = false;
  WatchWithAReader(test, saw_after);
  ASSERT_EQ(Import(test), 0);
  EXPECT_TRUE(saw_after) << "the counter is written after the records are in place";
  EXPECT_GT(test.drives.log_.size(), 6u);
}

// Every operation failing in turn: the failed import leaves the list as it was, or (when
// only the counter's write failed) with every record; a reader meanwhile sees no record of
// an import that fails before its rename.
TEST_F(ImportSeenWholeTest, AFailedImportShowsNoneOfItsRecords) {
  for (size_t op = 1; op <= clean_ops_; ++op) {
    TestPlatform test;
    Prepare(test);
    bool saw_after = false;
    WatchWithAReader(test, saw_after);
    test.drives.fail_at_ = static_cast<long>(op);
    test.drives.fail_kind_ = FailureKind::kDiskFull;
    test.drives.tear_block_ = 4096;
    int status = -1;
    try {
      status = Import(test);
    } catch (const Failure&) {
      status = 61;
    }
    if (!test.drives.failed_) continue;
    SCOPED_TRACE(test.drives.log_.back());
    EXPECT_NE(status, 0);
    HostDrives reader([&](char drive) { return test.dir.path() + "/" + drive; });
    std::string seen = ReadAsTheReadersDo(reader, "B:LAB.003", "B:003");
    EXPECT_TRUE(seen == before_ || seen == after_) << seen.size();
    if (seen == before_) {
      EXPECT_FALSE(saw_after) << "a reader saw records that were then taken back";
    }
    EXPECT_EQ(testing::FilesIn(test.dir.path() + "/B"), (std::vector<std::string>{"003", "LAB.003"}));
  }
}

// The kill at each operation, as the fault sweep runs it: whatever is left holds contents
// of the clean run only, no counter ahead of its records and no temporary left.
TEST(ImportFaultSweepTest, EveryFailedOperationLeavesTheListAsItWasOrWhole) {
  auto prepare = [](TestPlatform& test) { testing::WriteLabelList(test.drives, "003", {MakeRecord({.last = "X"})}); };
  auto run = [](TestPlatform& test) {
    FakeOutside outside;
    outside.files["in.csv"] = ManyRecordsCsv(50, "R");
    if (ImportList(test.drives, outside, {"in.csv", "B:LAB.003"}) != 0) throw Failure(FailureKind::kFileInUse, "");
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run);
  EXPECT_GE(result.operations, 8);
}

// Two programs creating the same list: the one that comes second inside the other's
// creation window fails "in use" and changes nothing.
TEST(NewListRaceTest, TheSecondCreatorFailsAndChangesNothing) {
  struct Case {
    const char* window;  // the first import's operation the second program runs before (its start)
    bool labnew;         // the second program is labnew (an empty list) instead of an import
    int first_status;
    int second_status;
    int64_t records;  // in the list afterwards
  } cases[] = {
      // Before the first import's temporary is written: the second puts its list in place
      // first, and the first import's rename then finds the name taken.
      {"write B:LAB.009", false, 55, 0, 2},
      {"rename B:LAB.009", false, 55, 0, 2},
      {"rename B:LAB.009", true, 55, 0, 0},
      // After the rename, before the counter: the list is there, locked.
      {"open B:009 after rename", false, 0, 55, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + (c.labnew ? " labnew" : " import"));
    TestPlatform test;
    HostDrives other([&](char drive) { return test.dir.path() + "/" + drive; });
    int second_status = -1;
    bool renamed = false;
    test.drives.before_op_ = [&](const std::string& op) {
      std::string window = c.window;
      bool after_rename = window.size() > 13 && window.substr(window.size() - 13) == " after rename";
      if (after_rename) window.resize(window.size() - 13);
      if (op.rfind("rename ", 0) == 0) renamed = true;
      if (op.rfind(window, 0) != 0 || second_status != -1 || (after_rename && !renamed)) return;
      try {
        if (c.labnew) {
          LabelFile::OpenOrCreate(other, "B:LAB.009").Close();
          second_status = 0;
        } else {
          FakeOutside outside;
          outside.files["in.csv"] = ManyRecordsCsv(2, "SECOND");
          second_status = ImportList(other, outside, {"in.csv", "B:LAB.009"});
        }
      } catch (const Failure& failure) {
        second_status = failure.code();
      }
    };
    FakeOutside outside;
    outside.files["in.csv"] = ManyRecordsCsv(3, "FIRST");
    int first_status = -1;
    try {
      first_status = ImportList(test.drives, outside, {"in.csv", "B:LAB.009"});
    } catch (const Failure& failure) {
      first_status = failure.code();
    }
    EXPECT_EQ(first_status, c.first_status);
    EXPECT_EQ(second_status, c.second_status);
    std::string list = test.drives.ReadAll("B:LAB.009");
    EXPECT_EQ(static_cast<int64_t>(list.size()), c.records * static_cast<int64_t>(kRecordLength));
    if (c.records > 0) {
      EXPECT_EQ(DecodeCounter(test.drives.ReadAll("B:009")), c.records + 1);
    }
    EXPECT_EQ(testing::FilesIn(test.dir.path() + "/B").size(), c.records > 0 ? 2u : 1u);
  }
}

// An import that took the lock of a list another import has meanwhile replaced opens the
// list again, so it adds to the list as it now is, not to the copy it first opened.
TEST(ImportListTest, AListReplacedBeforeTheLockIsOpenedAgain) {
  TestPlatform test;
  testing::WriteLabelList(test.drives, "003", {MakeRecord({.last = "X"})});
  HostDrives other([&](char drive) { return test.dir.path() + "/" + drive; });
  bool replaced = false;
  test.drives.before_op_ = [&](const std::string& op) {
    if (replaced || op != "lock B:LAB.003") return;
    replaced = true;
    FakeOutside outside;
    outside.files["in.csv"] = ManyRecordsCsv(2, "OTHER");
    EXPECT_EQ(ImportList(other, outside, {"in.csv", "B:LAB.003"}), 0);
  };
  FakeOutside outside;
  outside.files["in.csv"] = ManyRecordsCsv(4, "MINE");
  ASSERT_EQ(ImportList(test.drives, outside, {"in.csv", "B:LAB.003"}), 0);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(test.drives.ReadAll("B:LAB.003").size(), 7 * kRecordLength);
  EXPECT_EQ(DecodeCounter(test.drives.ReadAll("B:003")), 8);
}

}  // namespace
}  // namespace labels
