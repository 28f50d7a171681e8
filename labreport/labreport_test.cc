/*
 * Runs the whole report program and compares the printer's bytes with stored streams. The tests
 * put a list and its counter on drive B, queue the answers to the dialogue, run the report, and
 * then look at the printer, the files and the launcher. A good run ends by starting the menu; a
 * failure has to come out as a Failure with the menu not started. The full-disk test puts drives
 * and spool on a small real file system instead of the fake platform.
 */
#include "labreport/labreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "core/ui/dialogue.h"
#include "host/host_printers.h"
#include "testing/fault_sweep.h"
#include "testing/host_files.h"
#include "testing/list_rules.h"
#include "testing/small_file_system.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::TestPlatform;

std::string ReadTestData(const std::string& name) {
  return testing::ReadTestData(std::string(LABREPORT_TESTDATA) + "/" + name);
}

// Puts a fixture list on drive B as LAB.001 with its counter file B:001 holding counter
// (no counter file when counter is negative).
void InstallList(TestPlatform& t, const std::string& fixture, int counter) {
  t.drives.WriteAll("B:LAB.001", ReadTestData(fixture + ".lab"));
  if (counter >= 0) t.drives.WriteAll("B:001", EncodeCounterRecord(static_cast<int16_t>(counter)));
}

// The count comes from the file length: fixture bytes divided by kRecordLength, with a partial
// record at the end not counted.
int RecordsIn(const std::string& fixture) {
  return static_cast<int>(ReadTestData(fixture + ".lab").size() / kRecordLength);
}

void AnswerDialogue(TestPlatform& t, const std::string& company, const std::string& file, const std::string& kind) {
  t.console.Keys("y<Enter>" + company + "<Enter>" + file + "<Enter>" + kind + "<Enter>");
}

struct StreamCase {
  const char* fixture;
  int counter;  // -1: no counter file; otherwise the value stored
  const char* company;
  const char* kind;
  const char* expected;
};

// GoogleTest calls this to show a parameter in its messages; without it a struct is shown as raw
// bytes.
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.expected; }

// Where two byte streams first differ, with a little of each around it.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  // mismatch stops at the end of the shorter stream, so a stream cut short differs at its own end,
  // and both ends reached together mean that the two are equal.
  size_t at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin();
  if (at == actual.size() && at == expected.size()) return "none";
  // Up to 40 bytes before the difference are shown: for byte 100 the extract covers bytes 60 to
  // 139.
  size_t from = at < 40 ? 0 : at - 40;
  return "at byte " + std::to_string(at) + "\n  actual:   ..." + ::testing::PrintToString(actual.substr(from, 80)) +
         "\n  expected: ..." + ::testing::PrintToString(expected.substr(from, 80));
}

class ReportStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ReportStreamTest, PrintsTheExpectedBytesAndChangesNoFile) {
  const StreamCase& c = GetParam();
  TestPlatform t;
  // A 0 in the table stands for the counter that fits the fixture. The counter holds the next
  // record's number, so 57 records give 58.
  int counter = c.counter == 0 ? RecordsIn(c.fixture) + 1 : c.counter;
  InstallList(t, c.fixture, counter);
  std::string list_before = t.drives.ReadAll("B:LAB.001");
  AnswerDialogue(t, c.company, "LAB.001", c.kind);

  EXPECT_EQ(RunLabreport(t.platform, {}), 0);

  std::string expected = ReadTestData(std::string(c.expected) + ".prn");
  // Comparing the description of the first difference keeps a failure message to a few lines
  // instead of two whole streams.
  EXPECT_EQ(FirstDifference(t.printer.bytes_, expected), "none") << c.expected << ".prn";
  EXPECT_EQ(t.printer.width(), Printer::kNoLineBreak);
  EXPECT_EQ(t.printer.jobs_ended_, 2);  // the test line, then the report
  EXPECT_EQ(t.printer.test_jobs_, 1);
  EXPECT_EQ(t.drives.ReadAll("B:LAB.001"), list_before);
  // Without a counter file before the run, B:001 reads as empty after it; otherwise the stored
  // counter is unchanged.
  EXPECT_EQ(t.drives.ReadAll("B:001"), c.counter < 0 ? "" : EncodeCounterRecord(static_cast<int16_t>(counter)));
  EXPECT_EQ(t.launcher.program_, "LABELS");
  EXPECT_TRUE(t.launcher.args_.empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, ReportStreamTest,
                         ::testing::Values(
                             // no records: a missing counter file (created empty), or counters of 0 and 1
                             StreamCase{"empty", -1, "ACME", "F", "empty_full"},
                             StreamCase{"empty", 1, "ACME", "f", "empty_full"},
                             // a deleted record, end markers, blank zips, small letters, one city under two zips
                             StreamCase{"mixed", 0, "ACME MAILING CO", "F", "mixed_full"},
                             StreamCase{"mixed", 0, "ACME MAILING CO", "s", "mixed_summary"},
                             // one full listing page; 57 summary entries each followed by a page of its own
                             StreamCase{"records57", 0, "", "F", "records57_full"},
                             // record 58 alone on page 2; a company name too long to centre
                             StreamCase{"records58", 0, "THE VERY LONG NAME OF A COMPANY THAT DOES NOT FIT THE TITLE",
                                        "F", "records58_full"},
                             // 120 distinct zips
                             StreamCase{"many_zips", 0, "MANY ZIPS INC", "S", "many_zips_summary"}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                           // The index is needed because two cases expect empty_full and test
                           // names must be unique.
                           return std::string(info.param.expected) + "_" + std::to_string(info.index);
                         });

// This is a test of its own because 0 in the stream table means a fitting counter and cannot stand
// for a stored 0.
TEST(LabreportTest, CounterOfZeroReportsNoRecords) {
  TestPlatform t;
  InstallList(t, "empty", 0);
  AnswerDialogue(t, "ACME", "LAB.001", "F");
  RunLabreport(t.platform, {});
  EXPECT_EQ(FirstDifference(t.printer.bytes_, ReadTestData("empty_full.prn")), "none");
}

TEST(LabreportTest, AShortNameTakesTheCounterItsCharactersName) {
  TestPlatform t;
  t.drives.WriteAll("B:LAB.0", ReadTestData("mixed.lab"));
  t.drives.WriteAll("B:0", EncodeCounterRecord(static_cast<int16_t>(RecordsIn("mixed") + 1)));
  AnswerDialogue(t, "ACME MAILING CO", "LAB.0", "F");
  EXPECT_EQ(RunLabreport(t.platform, {}), 0);
  EXPECT_EQ(FirstDifference(t.printer.bytes_, ReadTestData("mixed_full.prn")), "none");
}

TEST(LabreportTest, ShowsTheBannerAndTheSortMessagesWithTheirBeeps) {
  TestPlatform t;
  InstallList(t, "mixed", RecordsIn("mixed") + 1);
  AnswerDialogue(t, "ACME", "LAB.001", "F");
  RunLabreport(t.platform, {});

  EXPECT_EQ(t.console.Row(1), BannerLine(t.clock, "       L A B E L  R E P O R T       "));
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kTextRows; ++row) rows.push_back(t.console.Row(row));
  // Gives the row's index, or rows.size() when the text is nowhere on the screen; the assertion
  // that follows then fails before a row past the end is read.
  auto find = [&](const std::string& text) { return std::find(rows.begin(), rows.end(), text) - rows.begin(); };
  auto sorting_cities = find("SORTING THE CITIES");
  ASSERT_LT(sorting_cities + 7, static_cast<long>(rows.size()));
  EXPECT_EQ(rows[sorting_cities + 1], "");
  EXPECT_EQ(rows[sorting_cities + 2], "ALL DONE SORTING THE CITIES");
  EXPECT_EQ(rows[sorting_cities + 4], "SORTING THE ZIP CODES");
  EXPECT_EQ(rows[sorting_cities + 6], "ALL DONE SORTING THE ZIP CODES");
  // a beep before and after each sort, two at the end
  EXPECT_EQ(t.console.beeps_, 6);
}

// Names and contents are kept together, so that comparing two of these maps shows a file that was
// added, removed or changed.
std::map<std::string, std::string> FilesOnB(TestPlatform& t) {
  std::map<std::string, std::string> files;
  for (const DirectoryEntry& entry : t.drives.List('B').entries)
    files[entry.name] = t.drives.ReadAll("B:" + entry.name);
  return files;
}

// typed_file is what the operator enters and list_file is what the drive holds; they are separate
// so that a name can be tried with no list behind it. in_message has to occur in the failure line.
struct FailureCase {
  const char* name;
  const char* typed_file;
  const char* list_file;  // stored list with 3 records, or none
  int counter;            // stored in B:001
  FailureKind kind;
  const char* in_message;
};

class LabreportFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LabreportFailureTest, StopsWithoutTouchingTheDiskOrStartingTheMenu) {
  const FailureCase& c = GetParam();
  TestPlatform t;
  if (c.list_file != nullptr) {
    std::string list;
    // Three records and a counter of 4 agree, so those cases fail for the name or the absent list.
    // The case with counter 5 promises a record 4 that is not there.
    for (int n = 1; n <= 3; ++n) {
      LabelRecord record;
      record.SetText(Field::kLastName, "NAME" + std::to_string(n));
      list += record.bytes();
    }
    t.drives.WriteAll(c.list_file, list);
  }
  t.drives.WriteAll("B:001", EncodeCounterRecord(static_cast<int16_t>(c.counter)));
  // Taken after the list and counter are stored, so whatever the run itself creates or changes
  // shows up as a difference.
  std::map<std::string, std::string> files_before = FilesOnB(t);
  AnswerDialogue(t, "ACME", c.typed_file, "F");

  try {
    RunLabreport(t.platform, {});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), c.kind);
    std::string line = FailureLine("labreport", failure);
    EXPECT_NE(line.find(c.in_message), std::string::npos) << line;
  }
  EXPECT_FALSE(t.launcher.started());
  EXPECT_EQ(FilesOnB(t), files_before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LabreportFailureTest,
    ::testing::Values(
        FailureCase{"MissingList", "LAB.001", nullptr, 4, FailureKind::kFileNotFound, "B:LAB.001"},
        // the label file is opened before the counter is named
        FailureCase{"MissingShortName", "LAB", nullptr, 4, FailureKind::kFileNotFound, "B:LAB:"},
        // characters 5 to 7 of "LAB" name no counter file
        FailureCase{"ShortNameWithoutCounterName", "LAB", "B:LAB", 4, FailureKind::kBadFileName,
                    "bad file name (error 64)"},
        FailureCase{"CounterPromisesMoreRecords", "LAB.001", "B:LAB.001", 5, FailureKind::kInputPastEnd,
                    "B:LAB.001: input past end of file (record 4)"},
        FailureCase{"SlashInName", "LAB/001", nullptr, 4, FailureKind::kBadFileName, "B:LAB/001"},
        FailureCase{"DotsOutOfTheDrive", "../A/LAB.001", nullptr, 4, FailureKind::kBadFileName, "bad file name"},
        FailureCase{"SecondDrive", "B:LAB.001", "B:LAB.001", 4, FailureKind::kBadFileName, "B:B:LAB.001"},
        FailureCase{"Star", "LAB.**1", nullptr, 4, FailureKind::kBadFileName, "B:LAB.**1"},
        FailureCase{"QuestionMark", "LAB.00?", nullptr, 4, FailureKind::kBadFileName, "B:LAB.00?"},
        FailureCase{"NameOf300Characters",
                    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
                    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
                    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
                    "LLLLLLLLLLLLLLLLLLLL",
                    nullptr, 4, FailureKind::kBadFileName, "bad file name"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(LabreportTest, ListThatLacksACountedRecordIsRefusedBeforeAnyRecordIsPrinted) {
  TestPlatform t;
  // Keeps records 1 to 40 while the counter 59 promises 58, so 41 is the first that is absent.
  std::string list = ReadTestData("records58.lab").substr(0, 40 * kRecordLength);
  t.drives.WriteAll("B:LAB.001", list);
  t.drives.WriteAll("B:001", EncodeCounterRecord(59));
  AnswerDialogue(t, "ACME", "LAB.001", "F");

  try {
    RunLabreport(t.platform, {});
    ADD_FAILURE() << "the report ran";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kInputPastEnd);
    EXPECT_EQ(failure.subject(), "B:LAB.001");
    EXPECT_EQ(failure.detail(), "record 41");
  }
  // The test line went out as a job of its own before the dialogue. Not even a heading follows it,
  // because the number of records is checked before the loop that prints them.
  EXPECT_EQ(t.printer.bytes_, "THIS IS THE FIRST LINE\r\n");  // the test line alone
  EXPECT_EQ(t.drives.ReadAll("B:LAB.001"), list);
}

TEST(LabreportTest, APrinterFailureStopsTheReportWithoutStartingTheMenu) {
  TestPlatform t;
  InstallList(t, "records58", RecordsIn("records58") + 1);
  AnswerDialogue(t, "ACME", "LAB.001", "F");
  // 5000 bytes lie well beyond the 24 bytes of the test line, so the failure falls within the
  // report's own output.
  t.printer.fail_after_bytes_ = 5000;

  try {
    RunLabreport(t.platform, {});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
  }
  EXPECT_EQ(t.printer.bytes_.size(), 5000u);
  EXPECT_FALSE(t.launcher.started());
  EXPECT_EQ(t.drives.ReadAll("B:LAB.001"), ReadTestData("records58.lab"));
}

TEST(LabreportTest, AFailingFileOperationStopsTheReportWithTheListAsItWas) {
  // The first function prepares a platform, the second runs the report and the third checks what a
  // faulted run leaves: the list unchanged, counters that count only written records, and no menu
  // started.
  testing::SweepResult result = testing::SweepFaults(
      [](TestPlatform& t) {
        InstallList(t, "mixed", RecordsIn("mixed") + 1);
        AnswerDialogue(t, "ACME", "LAB.001", "F");
      },
      [](TestPlatform& t) { RunLabreport(t.platform, {}); },
      [](TestPlatform& t, const testing::FaultCase&) {
        EXPECT_EQ(t.drives.ReadAll("B:LAB.001"), ReadTestData("mixed.lab"));
        testing::ExpectCountersCountOnlyWrittenRecords(t.drives);
        EXPECT_FALSE(t.launcher.started());
      });
  // the existence check, the list's open, read and close, the counter's open, read and close
  EXPECT_GE(result.operations, 8);
}

TEST(LabreportTest, CountersThatCountNoRecordGiveAnEmptyReport) {
  struct Case {
    const char* what;
    std::string counter;
  } cases[] = {
      {"negative (FF FF)", "\xff\xff"},
      {"one byte", "\x05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform t;
    // Passing -1 leaves the counter file out, so that the raw bytes can be stored next. FF FF
    // reads as -1, and a single byte is too short for a counter and reads as 0.
    InstallList(t, "empty", -1);
    t.drives.WriteAll("B:001", c.counter);
    AnswerDialogue(t, "ACME", "LAB.001", "F");
    RunLabreport(t.platform, {});
    EXPECT_EQ(FirstDifference(t.printer.bytes_, ReadTestData("empty_full.prn")), "none");
    EXPECT_EQ(t.drives.ReadAll("B:001"), c.counter);
    EXPECT_EQ(t.launcher.program_, "LABELS");
  }
}

// A counter that counts fewer records than the list holds hides none of them: the report
// lists every record and the screen says what was corrected. The counter file is not changed.
TEST(LabreportTest, ACounterThatHidesRecordsGivesWayToTheFile) {
  // A counter of n stands for n - 1 records, so the last case, where the counter equals the number
  // of records, hides exactly one.
  const int records = RecordsIn("mixed");
  struct Case {
    const char* what;
    std::string counter;
    int value;  // as the note shows it
  } cases[] = {
      {"-5", EncodeCounterRecord(-5), -5},
      {"00 00", EncodeCounterRecord(0), 0},
      {"FF FF", "\xff\xff", -1},
      {"one byte", "\x05", 0},
      {"10 MB of zeros", std::string(10 * 1024 * 1024, '\0'), 0},
      {"one record behind", EncodeCounterRecord(static_cast<int16_t>(records)), records},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform t;
    t.drives.WriteAll("B:LAB.001", ReadTestData("mixed.lab"));
    t.drives.WriteAll("B:001", c.counter);
    AnswerDialogue(t, "ACME MAILING CO", "LAB.001", "F");
    EXPECT_EQ(RunLabreport(t.platform, {}), 0);
    EXPECT_EQ(FirstDifference(t.printer.bytes_, ReadTestData("mixed_full.prn")), "none");
    // The note shows the counter as it was read: -1 for FF FF, and 0 for the single byte and for
    // the 10 MB of zeros.
    std::string note =
        "COUNTER WAS " + std::to_string(c.value) + ", FILE HOLDS " + std::to_string(records) + " RECORDS, ALL ARE READ";
    bool shown = false;
    // The whole screen is searched, so the test does not depend on the row the note lands on.
    for (int row = 1; row <= Screen::kTextRows; ++row) shown = shown || t.console.Row(row) == note;
    EXPECT_TRUE(shown) << note;
    EXPECT_EQ(t.drives.ReadAll("B:001"), c.counter);
  }
}

TEST(LabreportTest, ATornLastRecordThatIsNotCountedIsNotRead) {
  TestPlatform t;
  const std::string list = ReadTestData("mixed.lab");
  // The 100 extra bytes lie behind the last counted record. They add nothing to the report, and
  // they are still in the file afterwards.
  t.drives.WriteAll("B:LAB.001", list + std::string(100, 'x'));
  t.drives.WriteAll("B:001", EncodeCounterRecord(static_cast<int16_t>(RecordsIn("mixed") + 1)));
  AnswerDialogue(t, "ACME MAILING CO", "LAB.001", "F");
  RunLabreport(t.platform, {});
  EXPECT_EQ(FirstDifference(t.printer.bytes_, ReadTestData("mixed_full.prn")), "none");
  EXPECT_EQ(t.drives.ReadAll("B:LAB.001"), list + std::string(100, 'x'));
}

TEST(LabreportTest, AHugeCompanyNameIsPrintedAsTypedAndControlBytesInRecordsAsBlanks) {
  TestPlatform t;
  LabelRecord record;
  // The bytes 1B, 07 and 01 are expected as blanks, while 9B and FF are printed as they are. The
  // name thus comes out as blank, [2J, blank, 9B, FF, blank.
  std::string odd = "\x1b[2J\x07\x9b\xff\x01";
  record.SetText(Field::kLastName, odd);
  // The length is given because the first byte is NUL, which would end an ordinary C string at
  // once.
  record.Set(Field::kZip, std::string("\x00\x0c\x1b\x80\xfe", 5));
  t.drives.WriteAll("B:LAB.001", std::string(record.bytes()));
  t.drives.WriteAll("B:001", EncodeCounterRecord(2));
  AnswerDialogue(t, std::string(10000, 'C'), "LAB.001", "F");
  RunLabreport(t.platform, {});
  const std::string& printed = t.printer.bytes_;
  // the answer stops at 255 characters; the title carries them all
  EXPECT_NE(printed.find(std::string(255, 'C') + " MAILING LIST "), std::string::npos);
  EXPECT_EQ(printed.find(std::string(256, 'C')), std::string::npos);
  EXPECT_NE(printed.find(" [2J \x9b\xff *"), std::string::npos);
  // NUL, form feed and ESC become three blanks, so the zip still takes up five columns.
  EXPECT_NE(printed.find("   \x80\xfe  "), std::string::npos);                                  // the listing's zip
  EXPECT_NE(printed.find("   \x80\xfe   " + std::string(31, ' ') + "   "), std::string::npos);  // a summary's
  // The stream's own control bytes are all that is left: a form feed for each of the three
  // pages, ESC only in print modes, no NUL.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 3);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\0'), 0);
  // An ESC as the very last byte fails too, because printed[at + 1] is then the string's closing
  // NUL.
  for (size_t at = printed.find('\x1b'); at != std::string::npos; at = printed.find('\x1b', at + 1)) {
    EXPECT_EQ(printed[at + 1], '!') << at;
  }
  EXPECT_EQ(t.launcher.program_, "LABELS");
}

// The spool folder on a disk that fills during the report, at every amount of room from
// none to more than the job: the spool holds the test line's job of its own, whole, and the
// report's whole or not at all, never a part of it.
TEST(LabreportFullDiskTest, TheSpoolHoldsTheWholeJobOrNone) {
  testing::SmallFileSystem disk(1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string job = ReadTestData("records57_full.prn");
  const std::string spool = disk.path() + "/LPT1";
  int failed = 0;
  for (uint64_t room = 0; room <= job.size() + 8192; room += 4096) {
    SCOPED_TRACE("room " + std::to_string(room));
    testing::FakeConsole console;
    testing::FakeClock clock;
    // The drives and the spool lie on the same small disk, so the filler takes space from both.
    testing::FaultyDrives drives(disk.path());
    SpoolPrinter printer(spool);
    testing::FakeLauncher launcher;
    Platform platform{console, clock, drives, printer, launcher};
    drives.WriteAll("B:LAB.001", ReadTestData("records57.lab"));
    drives.WriteAll("B:001", EncodeCounterRecord(58));
    // The disk is filled after the list and counter are written, so they are complete in every
    // round and it is the spool that runs short.
    disk.FillLeaving(room);
    console.Keys("y<Enter><Enter>LAB.001<Enter>F<Enter>");
    try {
      RunLabreport(platform, {});
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
      ++failed;
    }
    std::vector<std::string> jobs;
    for (const auto& entry : std::filesystem::directory_iterator(spool)) jobs.push_back(entry.path().string());
    std::sort(jobs.begin(), jobs.end());  // in the order they were printed
    const std::string test_line = "THIS IS THE FIRST LINE\r\n";
    // The stored stream holds both jobs one after the other. Splitting it by length is right only
    // if it begins with the test line.
    ASSERT_EQ(job.substr(0, test_line.size()), test_line);
    std::vector<std::string> expected = {test_line, job.substr(test_line.size())};
    // A started menu means that both jobs must be there. After a failure just the test line or
    // nothing is allowed: with two files in the spool, expected is cut to one entry and the size
    // check fails.
    expected.resize(launcher.started() ? 2 : std::min<size_t>(jobs.size(), 1));
    ASSERT_EQ(jobs.size(), expected.size()) << "files in the spool";
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(testing::ReadHostFile(jobs[i]), expected[i]) << jobs[i];
    // The spool and the filler are removed so that the next round can set its own amount of room.
    std::filesystem::remove_all(spool);
    std::filesystem::remove(disk.path() + "/FILLER");
  }
  // At least one round has to hit the full disk, or the loop would have shown nothing about it.
  EXPECT_GT(failed, 0);
  RecordProperty("disk_full_reports", std::to_string(failed));
}

}  // namespace
}  // namespace labels
