/*
 * Runs the whole labsort program against fake drives, console, clock and launcher, and checks the
 * key file, the screen and whether the menu was started. A test writes a label list and its
 * counter, queues the operator's keys, calls RunLabsort and then reads the drives back. Many tests
 * first put an old SRTLAB.KEY in place, because a run that fails must leave it as it was. The last
 * ones make file operations fail, run a second sort in the middle of the first, and fill the disk.
 */
#include "labsort/labsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "testing/fault_sweep.h"
#include "testing/label_list.h"
#include "testing/list_rules.h"
#include "testing/small_file_system.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeConsole;
using testing::FileOp;
using testing::MakeRecord;
using testing::TestPlatform;
using testing::WriteLabelList;

// Remembers the cursor row of every beep, so the beeps can be placed among the messages.
class BeepRowConsole : public FakeConsole {
 public:
  void Beep() override {
    FakeConsole::Beep();
    beep_rows_.push_back(CursorRow());
  }
  std::vector<int> beep_rows_;
};

// The host files in a drive's folder, by name, sorted.
std::vector<std::string> FilesOn(const testing::FaultyDrives& drives, char drive) {
  std::vector<std::string> names;
  // The file X need not exist: its path is only built so that its parent gives the drive's folder.
  std::filesystem::path folder = std::filesystem::path(drives.Path(std::string(1, drive) + ":X")).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Uses the beep-recording console in place of the one in fakes; the other ports come from fakes.
// The platform is declared last because it is built from the members before it.
struct LabsortTest : ::testing::Test {
  TestPlatform fakes;
  BeepRowConsole console;
  Platform platform{console, fakes.clock, fakes.drives, fakes.printer, fakes.launcher};

  // Writes one record for each pair, numbered from 1 in the order given. All other fields are the
  // same, so only the zip can decide the order.
  void WriteZips(const std::vector<std::pair<std::string, char>>& zips_and_status) {
    std::vector<LabelRecord> records;
    for (const auto& [zip, status] : zips_and_status) {
      records.push_back(MakeRecord({.last = "SMITH",
                                    .first = "MARY",
                                    .address1 = "1 MAIN ST",
                                    .city_state = "SPRINGFIELD IL",
                                    .zip = zip,
                                    .status = status}));
    }
    WriteLabelList(fakes.drives, "003", records);
  }
  void Answer(const std::string& file_name, const std::string& drive) {
    // The final x answers the wait for any key at the end of the run.
    console.Keys(file_name + "<Enter>" + drive + "<Enter>x");
  }
};

TEST_F(LabsortTest, WritesTheZipOrderAndShowsEveryStep) {
  // The blank in "1111 " sorts below the digit 1, so record 4 comes first. Records 2 and 3 tie and
  // keep their record order, the deleted one included, and record 1 comes last.
  WriteZips({{"99999", ' '}, {"11111", 'D'}, {"11111", ' '}, {"1111 ", ' '}});
  // At 200 bytes the old file is longer than the 20 bytes of the new one, so any part of it left
  // behind would show.
  fakes.drives.WriteAll("A:SRTLAB.KEY", std::string(200, '9'));  // the order of an earlier sort
  fakes.clock.step_ = true;
  // The blanks around the letter are echoed in the prompt's row, but the closing message and the
  // file name use the letter without them.
  Answer("LAB.003", " a ");
  EXPECT_EQ(RunLabsort(platform, {}), 0);

  EXPECT_EQ(fakes.drives.ReadAll("A:SRTLAB.KEY"), " 4 \r\n 2 \r\n 3 \r\n 1 \r\n");
  const std::vector<std::string> rows = {
      "",
      "ENTER THE LABEL FILE NAME (B: IS ASSUMED SO DON'T ENTER DRIVE) LAB.003",
      "",
      "WHICH DRIVE DO YOU WANT TO SORTED ZIP CODES TO GO (JUST ENTER THE LETTER)  a",
      "",
      "STARTING TO READ THE ZIPS FROM B INTO MEMORY",
      "",
      "FINISHED READING THE ZIP CODES INTO MEMORY",
      "",
      "NOW STARTING THE SORT 10:30:00",
      "",
      "DONE SORTING 10:30:01",
      "",
      "DONE WRITING THE SRTLAB.KEY FILE TO a",
      "ENTER ANY KEY TO CONTINUE",
      "",
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(console.Row(static_cast<int>(i) + 1), rows[i]) << "row " << i + 1;
  // Row() drops trailing blanks, so the blank after the drive letter has to be checked on the raw
  // row text.
  EXPECT_EQ(console.screen().RowText(14).substr(0, 38), "DONE WRITING THE SRTLAB.KEY FILE TO a ");
  EXPECT_EQ(console.screen().RowText(11).substr(0, 1), " ");
  // These are the rows of the STARTING, FINISHED, DONE SORTING and DONE WRITING messages: the beep
  // comes before its message, with the cursor already on that row.
  EXPECT_EQ(console.beep_rows_, (std::vector<int>{6, 8, 12, 14}));
  EXPECT_EQ(console.screen().Foreground(), kYellow);
  EXPECT_EQ(console.screen().Border(), kRed);
  EXPECT_EQ(console.screen().At(1, 1).bg, kBlue);
  EXPECT_TRUE(console.script_.empty());
  EXPECT_EQ(fakes.launcher.program_, "LABELS");
  EXPECT_EQ(fakes.drives.ReadAll("B:003"), EncodeCounterRecord(5));  // the counter is not changed
}

TEST_F(LabsortTest, AnEmptyListGivesAnEmptyKeyFileWithEveryMessage) {
  for (int16_t counter : {int16_t{1}, int16_t{0}}) {  // highest record number 0, and -1 for a counter never written
    fakes.drives.WriteAll("B:LAB.003", "");
    fakes.drives.WriteAll("B:003", counter == 0 ? "" : EncodeCounterRecord(counter));
    // The old file has a line in it, so an emptied key file can be told from one that was never
    // touched.
    fakes.drives.WriteAll("A:SRTLAB.KEY", " 1 \r\n");
    // Both rounds share one console, so the beeps and the screen of the first must go before the
    // second is checked.
    console.beep_rows_.clear();
    console.Clear();
    Answer("LAB.003", "A");
    RunLabsort(platform, {});
    EXPECT_EQ(fakes.drives.ReadAll("A:SRTLAB.KEY"), "") << counter;
    EXPECT_EQ(console.beep_rows_.size(), 4u);
    EXPECT_EQ(console.Row(14), "DONE WRITING THE SRTLAB.KEY FILE TO A");
    EXPECT_EQ(fakes.launcher.program_, "LABELS");
  }
}

TEST_F(LabsortTest, ARunThatFailsLeavesTheKeyFileAsItWas) {
  WriteZips({{"22222", ' '}, {"11111", ' '}});
  fakes.drives.WriteAll("A:SRTLAB.KEY", " 1 \r\n 2 \r\n");
  fakes.drives.fail_only_ = {FileOp::kRead};
  fakes.drives.fail_at_ = 2;  // the counter is the first read, record 1 the second
  fakes.drives.fail_kind_ = FailureKind::kDeviceIo;
  Answer("LAB.003", "A");
  EXPECT_THROW(RunLabsort(platform, {}), Failure);
  EXPECT_TRUE(fakes.drives.failed_);
  // The key file is opened for replacement before the first zip is read, so the failing read comes
  // when the new file is already begun.
  EXPECT_EQ(fakes.drives.ReadAll("A:SRTLAB.KEY"), " 1 \r\n 2 \r\n");
  // Nothing of the unfinished new file may stay in the folder under another name either.
  EXPECT_EQ(FilesOn(fakes.drives, 'A'), std::vector<std::string>{"SRTLAB.KEY"});
  EXPECT_FALSE(fakes.launcher.started());
}

TEST_F(LabsortTest, RefusesBeforeCreatingAnything) {
  struct Case {
    std::string file_name;
    std::string drive;
    FailureKind kind;
  } cases[] = {
      {"LAB.009", "A", FailureKind::kFileNotFound},  // no such label file
      {"LAB.00", "A", FailureKind::kBadLabelFileName}, {"../LAB.003", "A", FailureKind::kBadFileName},
      {"LAB.003", "A:", FailureKind::kBadFileName},  // the drive must be the letter alone
      {"LAB.003", "Q", FailureKind::kDriveNotReady},   {"LAB/003", "A", FailureKind::kBadFileName},
      {"B:LAB.003", "A", FailureKind::kBadFileName},   {"LAB.**3", "A", FailureKind::kBadFileName},
      {"LAB.00?", "A", FailureKind::kBadFileName},     {std::string(300, 'L'), "A", FailureKind::kBadFileName},
      {"LAB.003", "", FailureKind::kBadFileName},      {"LAB.003", "AB", FailureKind::kBadFileName},
      {"LAB.003", "1", FailureKind::kBadFileName},     {"LAB.003", "b:", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    // A new platform for each case keeps files, keys and the log of one case out of the next.
    TestPlatform fresh;
    FakeConsole& keys = fresh.console;
    std::vector<LabelRecord> records = {
        MakeRecord({.last = "SMITH", .first = "MARY", .city_state = "X", .zip = "12345"})};
    WriteLabelList(fresh.drives, "003", records);
    // With a file of this name present, LAB.00 can only be refused for its name and not as a
    // missing file.
    fresh.drives.WriteAll("B:LAB.00", "");
    // Setting up the list logs operations too; they must not count in the check for reads below.
    fresh.drives.log_.clear();
    keys.Keys(c.file_name + "<Enter>" + c.drive + "<Enter>x");
    try {
      RunLabsort(fresh.platform, {});
      // Reached only when the run did not throw. It marks the test as failed but lets the
      // remaining cases run.
      ADD_FAILURE() << c.file_name << " " << c.drive << " accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << c.file_name << " " << c.drive << ": " << failure.what();
    }
    EXPECT_FALSE(fresh.drives.Exists("B:00")) << c.file_name;
    EXPECT_FALSE(fresh.drives.Exists("A:SRTLAB.KEY")) << c.file_name;
    // A bad drive is found only after the label file is opened, yet still before any of its
    // records is read.
    for (const std::string& op : fresh.drives.log_) EXPECT_EQ(op.find("read B:LAB"), std::string::npos) << op;
    EXPECT_FALSE(fresh.launcher.started());
  }
}

TEST_F(LabsortTest, CountersAndListsThatDisagree) {
  // Record 1 has the higher zip, so a sort of both records gives 2, then 1. A counter holds one
  // more than the number of records, which makes 3 the right value for this list.
  const std::string two =
      std::string(MakeRecord({.last = "LEE", .first = "TOM", .city_state = "X", .zip = "20000"}).bytes()) +
      std::string(MakeRecord({.last = "LEE", .first = "ANN", .city_state = "X", .zip = "10000"}).bytes());
  struct Case {
    const char* what;
    std::string list;
    std::string counter;
    bool fails;
    std::string key_file;  // afterwards
  } cases[] = {
      {"a torn last record not counted", two + "xyz", EncodeCounterRecord(3), false, " 2 \r\n 1 \r\n"},
      {"a torn last record counted", two + "xyz", EncodeCounterRecord(4), true, " 9 \r\n"},
      {"a counter beyond the records", two, EncodeCounterRecord(30), true, " 9 \r\n"},
      // counters that would hide records: the file's whole records are sorted
      {"a negative counter (FF FF)", two, "\xff\xff", false, " 2 \r\n 1 \r\n"},
      {"a counter of -5", two, EncodeCounterRecord(-5), false, " 2 \r\n 1 \r\n"},
      {"a counter of 0", two, EncodeCounterRecord(0), false, " 2 \r\n 1 \r\n"},
      {"a counter file of one byte", two, "\x03", false, " 2 \r\n 1 \r\n"},
      {"a counter file of 10 MB of zeros", two, std::string(10 * 1024 * 1024, '\0'), false, " 2 \r\n 1 \r\n"},
      {"a counter one record behind", two, EncodeCounterRecord(2), false, " 2 \r\n 1 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform t;
    t.drives.WriteAll("B:LAB.003", c.list);
    t.drives.WriteAll("B:003", c.counter);
    // No case can produce record number 9, so finding it afterwards proves the old file was kept.
    t.drives.WriteAll("A:SRTLAB.KEY", " 9 \r\n");
    t.console.Keys("LAB.003<Enter>A<Enter>x");
    if (c.fails) {
      EXPECT_THROW(RunLabsort(t.platform, {}), Failure);
    } else {
      EXPECT_EQ(RunLabsort(t.platform, {}), 0);
    }
    EXPECT_EQ(t.drives.ReadAll("A:SRTLAB.KEY"), c.key_file);
    EXPECT_EQ(t.drives.ReadAll("B:LAB.003"), c.list);
    // A wrong counter is corrected only for the run; neither it nor the list is rewritten on the
    // drive.
    EXPECT_EQ(t.drives.ReadAll("B:003"), c.counter);
    EXPECT_EQ(t.launcher.started(), !c.fails);
  }
}

TEST_F(LabsortTest, ACorrectedCounterIsNotedOnTheScreen) {
  WriteZips({{"22222", ' '}, {"11111", ' '}});
  fakes.drives.WriteAll("B:003", "\xff\xff");
  Answer("LAB.003", "A");
  EXPECT_EQ(RunLabsort(platform, {}), 0);
  // The note is written before the blank line that follows the file name prompt, so it takes row
  // 3, which is empty in a run without a note.
  EXPECT_EQ(console.Row(3), "COUNTER WAS -1, FILE HOLDS 2 RECORDS, ALL ARE READ");
  EXPECT_EQ(fakes.drives.ReadAll("A:SRTLAB.KEY"), " 2 \r\n 1 \r\n");
}

TEST(LabsortFaultsTest, AFailingFileOperationEndsTheRunAndLeavesNoTornKeyFile) {
  // The zips 30000, 10000 and 20000 give the order 2, 3, 1, which differs from the old key file in
  // both length and content.
  auto prepare = [](TestPlatform& test) {
    std::vector<LabelRecord> records;
    for (const char* zip : {"30000", "10000", "20000"})
      records.push_back(MakeRecord({.last = "LEE", .first = "TOM", .city_state = "X", .zip = zip}));
    WriteLabelList(test.drives, "003", records);
    test.drives.WriteAll("A:SRTLAB.KEY", " 1 \r\n");
    test.drives.tear_block_ = 8;  // every failing write of the key file is torn
    test.console.Keys("LAB.003<Enter>A<Enter>x");
  };
  auto run = [](TestPlatform& test) { RunLabsort(test.platform, {}); };
  auto check = [](TestPlatform& test, const testing::FaultCase&) {
    EXPECT_FALSE(test.launcher.started());
    // Either whole file is accepted, the old one or the new one, since a fault may come before or
    // after the new file takes its place.
    testing::ExpectKeyFileAsItWasOrComplete(test.drives, "A:SRTLAB.KEY", " 1 \r\n", " 2 \r\n 3 \r\n 1 \r\n");
    testing::ExpectCountersCountOnlyWrittenRecords(test.drives);
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run, check);
  // Guards against a sweep that passes because it met hardly any operations.
  EXPECT_GT(result.operations, 5);
  RecordProperty("faulted_runs", std::to_string(result.faulted_runs));
}

// Records whose zips run backwards, so that the key file is record n down to 1.
std::vector<LabelRecord> Descending(int n) {
  std::vector<LabelRecord> records;
  for (int i = 0; i < n; ++i)
    records.push_back(MakeRecord({.last = "LEE", .first = "TOM", .city_state = "X", .zip = std::to_string(99999 - i)}));
  return records;
}

std::string KeyLinesDown(int n) {
  std::string lines;
  for (int i = n; i >= 1; --i) lines += " " + std::to_string(i) + " \r\n";
  return lines;
}

// Two sorts into one drive at once: the second runs whole at a chosen moment of the first.
// The key file is then the whole order of one of them, never a mix.
TEST(LabsortRaceTest, TwoSortsIntoOneDriveLeaveOneWholeKeyFile) {
  for (const char* moment : {"open A:SRTLAB.KEY", "write A:SRTLAB.KEY", "close A:SRTLAB.KEY"}) {
    SCOPED_TRACE(moment);
    TestPlatform first;
    // Lists of 3 and 40 records give key files of different length, so a mix of the two matches
    // neither.
    WriteLabelList(first.drives, "003", Descending(3));
    WriteLabelList(first.drives, "004", Descending(40));
    first.console.Keys("LAB.003<Enter>A<Enter>x");
    bool second_ran = false;
    first.drives.before_op_ = [&](const std::string& what) {
      // rfind from position 0 tests for a prefix. The flag is set before the inner run, so later
      // operations of the first sort that match do not start another.
      if (second_ran || what.rfind(moment, 0) != 0) return;
      second_ran = true;
      FakeConsole console;
      // A second drives object on the same folder sees the same files but does not carry the hook
      // of the first.
      testing::FaultyDrives drives(first.dir.path());
      Platform second{console, first.clock, drives, first.printer, first.launcher};
      console.Keys("LAB.004<Enter>A<Enter>x");
      RunLabsort(second, {});
    };
    RunLabsort(first.platform, {});
    // Without this check, a moment that matched no operation would let the test pass with only one
    // sort run.
    ASSERT_TRUE(second_ran);
    std::string key = first.drives.ReadAll("A:SRTLAB.KEY");
    EXPECT_TRUE(key == KeyLinesDown(3) || key == KeyLinesDown(40)) << key.size() << " bytes: " << key.substr(0, 40);
    EXPECT_EQ(FilesOn(first.drives, 'A'), std::vector<std::string>{"SRTLAB.KEY"});
  }
}

TEST(LabsortFullDiskTest, AKeyFileThatDoesNotFitLeavesTheOldOne) {
  testing::SmallFileSystem disk(1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  FakeConsole console;
  testing::FakeClock clock;
  testing::FaultyDrives drives(disk.path());
  testing::FakePrinter printer;
  testing::FakeLauncher launcher;
  Platform platform{console, clock, drives, printer, launcher};
  // The 2000 lines come to 14,893 bytes, well above the 4096 left free below.
  WriteLabelList(drives, "003", Descending(2000));  // a key file of about 15 KB
  drives.WriteAll("A:SRTLAB.KEY", KeyLinesDown(2));
  // The disk is filled only after the list and the old key file are on it, so the new key file is
  // what runs out of room.
  disk.FillLeaving(4096);
  console.Keys("LAB.003<Enter>A<Enter>x");
  try {
    RunLabsort(platform, {});
    ADD_FAILURE() << "the sort wrote its key file on a full disk";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kDiskFull);
  }
  EXPECT_EQ(drives.ReadAll("A:SRTLAB.KEY"), KeyLinesDown(2));
  EXPECT_EQ(FilesOn(drives, 'A'), std::vector<std::string>{"SRTLAB.KEY"});
  EXPECT_FALSE(launcher.started());
}

}  // namespace
}  // namespace labels
