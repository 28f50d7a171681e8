/*
 * Runs RunLabentry end to end on fake console, clock, drives, printer and launcher, then judges it
 * by the screen, the bytes of the list and the counter. Keys and Then calls queue up in order, and
 * nothing happens until Run plays them; a Then check fires when the program next waits for a key,
 * so it sees the screen and the disk in the middle of a run. Run adds its own keys behind those
 * already queued. The later tests make file operations fail, swap or remove the list, or start a
 * second labentry, and check that list and counter still agree: the counter is the number of whole
 * records plus one.
 */
#include "labentry/labentry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text/number_format.h"
#include "labentry/labentry_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/host_files.h"
#include "testing/small_file_system.h"

namespace labels {
namespace {

using testing::Blanks;
using testing::FakeClock;
using testing::FakeConsole;
using testing::FakeLauncher;
using testing::FakePrinter;
using testing::FaultyDrives;
using testing::FileOp;
using testing::LabentryTest;
using testing::MakeRecord;

TEST_F(LabentryTest, DrawsTheFormOnANewList) {
  // An empty list with no counter file beside it: the highest record shows as 0 and the exit
  // writes 1, the number the next Add will take.
  t.drives.WriteAll(kList, "");
  Then([&] {
    EXPECT_EQ(Row(1), "ZELTRAMONIX  12-23-2026       L A B E L S  I N P U T       10:30:00  ZELTRAMONIX");
    // The name above is nine characters and ends at column 80, so 71 blanks come before it. Row
    // drops trailing blanks, which is why the empty cells at the end of this row do not show in
    // the expected text.
    EXPECT_EQ(Row(2), Blanks(71) + "B:LAB.000");
    EXPECT_EQ(Row(3), "");
    EXPECT_EQ(Row(4), "REQUEST=_ NUMBER " + Blanks(46) + "TRANSACTION");
    EXPECT_EQ(Row(5), Blanks(33) + "FIRST NAME");
    EXPECT_EQ(Row(6), Blanks(8) + "LAST NAME");
    EXPECT_EQ(Row(7), Blanks(8) + "ADD# 1");
    EXPECT_EQ(Row(8), Blanks(8) + "ADD# 2");
    EXPECT_EQ(Row(9), Blanks(8) + "CITY STATE " + Blanks(41) + "  ZIP");
    EXPECT_EQ(Row(11), Blanks(8) + "PHONE");
    EXPECT_EQ(Row(13), Blanks(29) + "STATUS");
    EXPECT_EQ(Row(16), "VALID REQUESTS");
    EXPECT_EQ(Row(17), "");
    EXPECT_EQ(Row(18), "A= ADD");
    EXPECT_EQ(Row(19), "F= FETCH (MUST FETCH BEFORE DOING CHANGE OR DELETE)");
    EXPECT_EQ(Row(20), "C= CHANGE");
    EXPECT_EQ(Row(21), "D= DELETE");
    EXPECT_EQ(Row(22), "X= EXIT PROGRAM");
    // The number is right-aligned in the five columns 76 to 80, so 32766, the highest a list can
    // reach, fits with no blank before it.
    EXPECT_EQ(Row(23), Blanks(61) + "HIGHEST RECORD    0");
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(Row(25), "F1 <SAME ADD1> F2 <SAME ADD2> F3 <SAME CITY STATE ZIP> F4 <CAPTURE PHONE#>");

    struct Colour {
      int row, column;
      uint8_t fg, bg;
    };
    // The samples sit in pairs on both sides of a cell's edge, so a cell one column too wide or
    // too narrow fails. On row 6, column 19 is still form blue, the black last-name cell runs from
    // 20 to 32, and 33 is blue again. Cells that are black on black hold nothing yet, such as the
    // seven status columns 37 to 43 on row 13.
    const Colour colours[] = {
        {1, 1, kYellow, kBlack},   {1, 80, kYellow, kBlack},  {2, 71, kYellow, kBlue},   {2, 72, kBlack, kGrey},
        {2, 80, kBlack, kGrey},    {3, 1, kYellow, kBlue},    {4, 8, kYellow, kBlue},    {4, 10, kYellow, kBlue},
        {4, 18, kBlack, kBlack},   {4, 21, kBlack, kBlack},   {4, 22, kYellow, kBlue},   {4, 75, kYellow, kBlue},
        {4, 76, kBlack, kBlack},   {4, 79, kBlack, kBlack},   {4, 80, kYellow, kBlue},   {6, 19, kYellow, kBlue},
        {6, 20, kYellow, kBlack},  {6, 32, kYellow, kBlack},  {6, 33, kYellow, kBlue},   {6, 34, kYellow, kBlack},
        {6, 60, kYellow, kBlack},  {6, 61, kYellow, kBlue},   {7, 60, kYellow, kBlack},  {8, 20, kYellow, kBlack},
        {9, 50, kYellow, kBlack},  {9, 51, kYellow, kBlue},   {9, 67, kYellow, kBlue},   {9, 68, kYellow, kBlack},
        {9, 72, kYellow, kBlack},  {9, 73, kYellow, kBlue},   {11, 22, kYellow, kBlack}, {11, 23, kYellow, kBlue},
        {11, 24, kYellow, kBlack}, {11, 30, kYellow, kBlack}, {13, 36, kYellow, kBlue},  {13, 37, kBlack, kBlack},
        {13, 43, kBlack, kBlack},  {13, 44, kYellow, kBlue},  {23, 76, kYellow, kBlue},  {23, 77, kYellow, kBlack},
        {22, 1, kYellow, kBlue},   {25, 1, kGrey, kBlue},     {25, 74, kGrey, kBlue},    {25, 75, kYellow, kBlue},
    };
    for (const Colour& c : colours) {
      const Cell& cell = t.console.screen().At(c.row, c.column);
      EXPECT_EQ(cell.fg, c.fg) << "row " << c.row << " column " << c.column;
      EXPECT_EQ(cell.bg, c.bg) << "row " << c.row << " column " << c.column;
    }
    EXPECT_EQ(t.console.screen().Border(), kRed);
    // The cursor stands on the underscore in column 9 while the key is awaited, not behind it.
    EXPECT_EQ(t.console.CursorRow(), 4);
    EXPECT_EQ(t.console.CursorColumn(), 9);
    EXPECT_TRUE(t.console.screen().CursorVisible());
  });
  // A small x serves as well as a capital: the request letter is raised to upper case before it is
  // compared.
  EXPECT_EQ(Run("x"), 0);
  EXPECT_EQ(t.launcher.program_, "LABELS");
  EXPECT_TRUE(t.launcher.args_.empty());
  // The exit writes the counter even when nothing was added.
  EXPECT_EQ(Counter(), EncodeCounterRecord(1));
}

TEST_F(LabentryTest, FirstAddOnANewListWritesRecordOneAndTheCounter) {
  t.drives.WriteAll(kList, "");
  // Address 2 is passed with a bare Enter. The ZIP cell has five columns, so the fifth digit
  // completes the last field and the Add without an Enter, and the X after it is already the exit
  // request.
  Run("ASMITH<Enter>JOHN<Enter>1 MAIN ST<Enter><Enter>SPRINGFIELD IL<Enter>62701X");
  EXPECT_EQ(List(), MakeRecord({.last = "SMITH",
                                .first = "JOHN",
                                .address1 = "1 MAIN ST",
                                .city_state = "SPRINGFIELD IL",
                                .zip = "62701",
                                .area_code = "   ",
                                .phone = "       "})
                        .bytes());
  std::string counter = Counter();
  ASSERT_EQ(counter.size(), 128u);
  // The counter is stored low byte first, so 2 is 02 00. The length is given because the literal
  // holds a zero byte, at which the string would otherwise end.
  EXPECT_EQ(counter.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(Row(23), Blanks(61) + "HIGHEST RECORD    1");
  EXPECT_EQ(Cols(4, 19, 22), "   1");
  EXPECT_EQ(Cols(4, 77, 80), "   1");
  EXPECT_EQ(Cols(13, 37, 43), "ADDED  ");
  EXPECT_EQ(t.launcher.starts_, 1);
}

// A list replaced by a new one (as an import puts it in place) between labentry's open and its
// lock: labentry opens the list again and works on the new one, not on the old file no name
// leads to any more.
TEST_F(LabentryTest, AListReplacedBeforeTheLockIsOpenedAgain) {
  WriteList({MakeRecord({.last = "OLD"})});
  // The swap is done once. Without the flag each reopening would meet another swap before its
  // lock, and OpenFiles would give up with kFileInUse on its twenty-first try.
  bool replaced = false;
  t.drives.before_op_ = [&](const std::string& op) {
    if (replaced || op != "lock B:LAB.000") return;
    replaced = true;
    // The new list is written beside the old one and renamed over it, so the name leads to a
    // different file while labentry still holds the old one open. Writing into the old file would
    // leave the name on the same file, and StillNamed would have nothing to notice.
    std::string path = t.drives.Path(kList), temporary = path + ".new";
    std::ofstream(temporary, std::ios::binary)
        << testing::Bytes({MakeRecord({.last = "OLD"}), MakeRecord({.last = "NEW"}), MakeRecord({.last = "NEWER"})});
    std::filesystem::rename(temporary, path);
    // Three records make 4 the right counter. Had labentry stayed on the old file with its one
    // record, it would have corrected the counter to 2.
    t.drives.WriteAll(kCounter, EncodeCounterRecord(4));
  };
  Keys("X");
  Run("");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(DecodeCounter(Counter()), 4) << "the counter was set back to the old file's records";
}

TEST_F(LabentryTest, RequestsThatDoNothing) {
  WriteList({MakeRecord({.last = "SMITH"})});
  std::string form;
  // The screen at the first wait, before any key, is the measure for all the checks below.
  Then([&] { form = t.console.screen().ToString(); });
  // C and D before a Fetch, a letter that names nothing, a control key.
  for (const char* key : {"c", "C", "d", "D", "q", "<Esc>", "<Enter>"}) {
    Keys(key);
    // The key is captured by value because the check runs later, inside Run, when the loop
    // variable is gone.
    Then([&, key] {
      std::string echoed = t.console.screen().ToString();
      EXPECT_EQ(echoed, form) << key << ": the echo is replaced by the underscore again";
    });
  }
  // A cursor key and F10 are not even echoed.
  for (const char* key : {"<Up>", "<Right>", "<F10>"}) {
    // These keys are extended ones, which RequestLoop drops while it still waits, so the
    // underscore is never overwritten.
    Keys(key);
    Then([&, key] { EXPECT_EQ(t.console.screen().ToString(), form) << key; });
  }
  Run("X");
  EXPECT_EQ(List(), MakeRecord({.last = "SMITH"}).bytes());
  EXPECT_EQ(t.console.beeps_, 0);
}

TEST_F(LabentryTest, F1AtTheRequestCellTogglesItsLabel) {
  t.drives.WriteAll(kList, "");
  Keys("<F1>");
  Then([&] {
    EXPECT_EQ(t.console.beeps_, 1);
    // Row 25 starts with F1, a blank and an opening bracket in column 4, so columns 5 to 13 are
    // the words SAME ADD1. They light up, and the closing bracket in column 14 stays grey.
    EXPECT_EQ(t.console.screen().At(25, 5).fg, kBrightWhite);
    EXPECT_EQ(t.console.screen().At(25, 13).fg, kBrightWhite);
    EXPECT_EQ(t.console.screen().At(25, 14).fg, kGrey);
    EXPECT_EQ(t.console.screen().At(25, 5).bg, kBlue);
    EXPECT_EQ(t.console.CursorRow(), 4);
    EXPECT_EQ(t.console.CursorColumn(), 9);
    EXPECT_EQ(Cols(4, 9, 9), "_");
  });
  Keys("<F1>");
  Then([&] { EXPECT_EQ(t.console.screen().At(25, 5).fg, kGrey); });
  Run("X");
  // The toggle changes colours and leaves the text alone.
  EXPECT_EQ(Row(25), "F1 <SAME ADD1> F2 <SAME ADD2> F3 <SAME CITY STATE ZIP> F4 <CAPTURE PHONE#>");
}

TEST_F(LabentryTest, ClockIsRewrittenWhileARequestIsAwaited) {
  t.drives.WriteAll(kList, "");
  t.clock.step_ = true;
  // Writing the time moves the cursor to row 1, so it must be back on the request cell, and
  // visible, by the next wait. The time fills columns 60 to 67; the rest of the heading stays.
  Then([&] {
    EXPECT_NE(Cols(1, 60, 67), "10:30:00");
    EXPECT_EQ(Cols(1, 1, 59), Row(1).substr(0, 59));
    EXPECT_EQ(t.console.CursorRow(), 4);
    EXPECT_EQ(t.console.CursorColumn(), 9);
    EXPECT_TRUE(t.console.screen().CursorVisible());
  });
  Run("X");
}

TEST_F(LabentryTest, WrongArgumentCountIsRefused) {
  EXPECT_NE(RunLabentry(t.platform, {"B:LAB.000"}), 0);
  // Three values are a permitted count, but the third must be a record number of one to five
  // digits. This one is not, so it is refused with the same usage text.
  EXPECT_NE(RunLabentry(t.platform, {"B:LAB.000", "LABELS", "extra"}), 0);
  EXPECT_FALSE(t.launcher.started());
  // The refusal comes before the form is drawn or a file is opened, so no counter file is created.
  EXPECT_FALSE(t.drives.Exists(kCounter));
  EXPECT_NE(Row(1).find("labentry LABEL-FILE RETURN-PROGRAM"), std::string::npos);
}

TEST_F(LabentryTest, ARecordNamedAtTheStartIsFetchedSoThatDeleteTakesIt) {
  WriteList({MakeRecord({.last = "ONE"}), MakeRecord({.last = "TWO"}), MakeRecord({.last = "THREE"})});
  // By the first wait the fetch at the start is done: the F it showed has given way to the
  // underscore, while the number, the status and the fields remain.
  t.console.Then([&] {
    EXPECT_EQ(Row(4).substr(0, 22), "REQUEST=_ NUMBER     2");
    EXPECT_NE(t.console.screen().RowText(13).find("STATUS ACTIVE"), std::string::npos) << Row(13);
    EXPECT_NE(Row(6).find("TWO"), std::string::npos) << Row(6);
  });
  // Delete takes no number of its own; it works here because the fetch at the start left record 2
  // as the fetched one.
  t.console.Keys("DX");
  EXPECT_EQ(RunLabentry(t.platform, {kList, "LABELS", "2"}), 0);
  std::vector<LabelRecord> expected = {MakeRecord({.last = "ONE"}), MakeRecord({.last = "TWO"}),
                                       MakeRecord({.last = "THREE"})};
  // Delete marks the record in place. The list keeps its three records, and the others keep their
  // numbers.
  expected[1].set_status(kDeleted);
  EXPECT_EQ(List(), testing::Bytes(expected));
  EXPECT_EQ(t.launcher.program_, "LABELS");
}

TEST_F(LabentryTest, ARecordNamedAtTheStartThatIsNoneOfTheListIsInvalidAndNothingIsFetched) {
  WriteList({MakeRecord({.last = "ONE"})});
  // Both values pass as numbers, so labentry starts and the fetch itself finds them outside the
  // list: 0 lies below the first record and 2 beyond the only one. The D that follows then has
  // nothing to delete.
  for (const char* number : {"0", "2"}) {
    testing::TestPlatform fresh;
    fresh.drives.WriteAll(kList, MakeRecord({.last = "ONE"}).bytes());
    fresh.console.Then([&] { EXPECT_NE(fresh.console.Row(13).find("INVALID"), std::string::npos) << number; });
    fresh.console.Keys("DX");
    EXPECT_EQ(RunLabentry(fresh.platform, {kList, "LABELS", number}), 0);
    EXPECT_EQ(fresh.drives.ReadAll(kList), MakeRecord({.last = "ONE"}).bytes()) << number;
  }
  // Not a number at all, so this run ends with the usage status before any request is read.
  EXPECT_NE(RunLabentry(t.platform, {kList, "LABELS", "two"}), 0);
  EXPECT_FALSE(t.launcher.started());
}

TEST_F(LabentryTest, MissingLabelFileEndsWithTheErrorReport) {
  t.drives.WriteAll("B:OTHER", "");  // drive B exists, the list does not
  EXPECT_EQ(RunToFailure("X"), CodeOf(FailureKind::kFileNotFound));
  EXPECT_EQ(Row(24), "ERROR STATUS  53");
  // PlainNumber puts a blank before and after the digits: 13 characters of text and the four of "
  // 53 " make 17 columns.
  EXPECT_EQ(Cols(24, 1, 17), "ERROR STATUS  53 ");
  EXPECT_EQ(t.console.screen().At(24, 1).fg, kYellow);
  EXPECT_EQ(t.console.screen().At(24, 1).bg, kBlack);
  EXPECT_EQ(Row(25), "F1 <SAME ADD1> F2 <SAME ADD2> F3 <SAME CITY STATE ZIP> F4 <CAPTURE PHONE#>");
  EXPECT_EQ(Row(19), "F= FETCH (MUST FETCH BEFORE DOING CHANGE OR DELETE)");
  // The label file is opened before the counter, and the error report writes a counter only if one
  // was read and reconciled. A missing list therefore leaves neither file behind.
  EXPECT_FALSE(t.drives.Exists(kCounter));
  EXPECT_FALSE(t.drives.Exists(kList));
  EXPECT_FALSE(t.launcher.started());
}

TEST_F(LabentryTest, UnusableLabelFileNamesEndInTheErrorReport) {
  struct Case {
    const char* name;
    FailureKind kind;
  };
  const Case cases[] = {
      {"B:B:LAB.000", FailureKind::kBadFileName}, {"B:../LAB.000", FailureKind::kBadFileName},
      {"B:LAB", FailureKind::kBadLabelFileName},  // no characters left to name the counter
      {"Q:LAB.000", FailureKind::kDriveNotReady}, {"B:LAB/000", FailureKind::kBadFileName},
      {"B:LAB.**0", FailureKind::kBadFileName},   {"B:LAB.00?", FailureKind::kBadFileName},
      {"LAB.000", FailureKind::kBadFileName},  // every drive file name starts with its drive
  };
  // This list has to exist: the name is checked for a counter after the list is opened and locked,
  // so without the file the case would end as a missing file instead.
  t.drives.WriteAll("B:LAB", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.console.Keys("X");
    try {
      RunLabentry(t.platform, {c.name, "LABELS"});
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind);
    }
    // The first three characters are the blank and the two digits; the blank behind them is cut
    // because Row drops it as well.
    EXPECT_EQ(Row(24), "ERROR STATUS " + PlainNumber(CodeOf(c.kind)).substr(0, 3));
    // The form is drawn before the name is tried, so even a refused name is shown, ending at
    // column 80. For the five characters of B:LAB the text starts at offset 75.
    EXPECT_EQ(Row(2).substr(80 - std::string(c.name).size()), c.name);
    EXPECT_FALSE(t.launcher.started());
    // The X was never read, as the failure came before the request loop. Left in the script, it
    // would be carried into the next case.
    t.console.script_.clear();
  }
  EXPECT_EQ(t.drives.ReadAll("B:LAB"), "");
}

TEST_F(LabentryTest, ANameOf300CharactersEndsInTheErrorReport) {
  t.console.Keys("X");
  try {
    // The form is drawn first, so a name far wider than its 80 columns must get through the
    // drawing before the open refuses it.
    RunLabentry(t.platform, {"B:" + std::string(300, 'L'), "LABELS"});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kBadFileName);
  }
  EXPECT_EQ(Row(24), "ERROR STATUS  64");
  EXPECT_FALSE(t.launcher.started());
  EXPECT_TRUE(t.drives.List('B').entries.empty());
}

TEST_F(LabentryTest, FailedWriteInAnAddKeepsTheCounterAtTheLastGoodAdd) {
  const LabelRecord one = MakeRecord({.last = "ONE"});
  WriteList({one});
  // Only writes count towards the failure. The counter already fits the list, so the start writes
  // nothing and the first write counted is that of record 2.
  t.drives.fail_only_ = {FileOp::kWrite};
  t.drives.fail_at_ = 3;  // 1: record 2, 2: counter, 3: record 3
  EXPECT_EQ(RunToFailure("ATWO<Enter><Tab><Tab><Tab><Tab><Tab>ATHREE<Enter><Tab><Tab><Tab><Tab><Tab>X"),
            CodeOf(FailureKind::kDiskFull));
  EXPECT_TRUE(t.drives.failed_);
  LabelRecord two;  // the first Add of the run: the fields passed by Tab stay as the blank buffer
  two.SetText(Field::kLastName, "TWO");
  EXPECT_EQ(List(), std::string(one.bytes()) + std::string(two.bytes()));
  // The second Add failed before it could move the next number on, so the error report saves 3:
  // two records on the disk plus one.
  EXPECT_EQ(CounterValue(), 3);
  EXPECT_EQ(Counter().size(), 128u);
  EXPECT_EQ(Row(24), "ERROR STATUS  61");
  EXPECT_FALSE(t.launcher.started());
}

TEST_F(LabentryTest, EveryAddWritesTheCounterAtOnce) {
  t.drives.WriteAll(kList, "");
  Keys("AONE<Enter><Tab><Tab><Tab><Tab><Tab>");
  Then([&] { EXPECT_EQ(CounterValue(), 2); });
  Keys("ATWO<Enter><Tab><Tab><Tab><Tab><Tab>");
  Then([&] {
    EXPECT_EQ(CounterValue(), 3);
    // The record reached the disk before the counter that counts it.
    const std::vector<std::string>& log = t.drives.log_;
    auto record = std::find(log.begin(), log.end(), "write B:LAB.000 @169 169");
    // The search starts at the write of record 2, so the counter write of the first Add, earlier
    // in the log, cannot pass for this one. Record 2 begins at offset 169, one record length into
    // the file.
    auto counter = std::find(record, log.end(), "write B:000 @0 128");
    ASSERT_NE(record, log.end());
    EXPECT_EQ(record[1], "sync B:LAB.000");
    EXPECT_NE(counter, log.end());
  });
  Run("X");
}

TEST_F(LabentryTest, InterruptEndsAsAFailureWithTheCounterSaved) {
  t.drives.WriteAll(kList, "");
  Keys("AONE<Enter><Tab><Tab><Tab><Tab><Tab>");
  // The exception leaves from within the wait for a key and passes through RequestLoop to the
  // handler in RunLabentry, like a failure of a file.
  Then([] { throw Failure(FailureKind::kInterrupted, "terminal"); });
  EXPECT_EQ(RunToFailure(""), CodeOf(FailureKind::kInterrupted));
  EXPECT_EQ(Row(24), "ERROR STATUS  90");
  EXPECT_EQ(CounterValue(), 2);
  EXPECT_EQ(List().size(), kRecordLength);
  EXPECT_FALSE(t.launcher.started());
}

TEST_F(LabentryTest, SecondInstanceOnTheSameListIsRefused) {
  const LabelRecord one = MakeRecord({.last = "ONE"});
  WriteList({one});
  Keys("AOTHER<Enter><Tab><Tab><Tab><Tab><Tab>");
  // The second labentry runs while the first waits for a key and still holds its lock. It has its
  // own console, clock, drives, printer and launcher, but the same folder on the disk.
  Then([&] {
    FakeConsole console;
    FakeClock clock;
    FaultyDrives drives(t.dir.path());
    FakePrinter printer;
    FakeLauncher launcher;
    Platform second{console, clock, drives, printer, launcher};
    console.Keys("ASECOND<Enter><Tab><Tab><Tab><Tab><Tab>X");
    try {
      RunLabentry(second, {kList, "LABELS"});
      ADD_FAILURE() << "the second labentry ran";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), CodeOf(FailureKind::kFileInUse));
    }
    EXPECT_EQ(console.Row(24), "ERROR STATUS  55");
    EXPECT_FALSE(launcher.started());
    EXPECT_EQ(List().size(), 2 * kRecordLength);
    // The second run fails at the lock, before it opens the counter, so its error report has none
    // to write and the 3 of the first run stands.
    EXPECT_EQ(CounterValue(), 3);
  });
  Run("X");
  EXPECT_EQ(List().size(), 2 * kRecordLength);
  EXPECT_EQ(CounterValue(), 3);
}

TEST_F(LabentryTest, CounterThatDoesNotFitTheFileIsCorrected) {
  const LabelRecord one = MakeRecord({.last = "ONE"});
  const LabelRecord two = MakeRecord({.last = "TWO"});
  const std::string two_records = testing::Bytes({one, two});
  struct Case {
    const char* name;
    std::string list;
    std::string counter;
    const char* note;  // row 24 before the first request
  };
  // The next number comes from the whole records in the file, whatever the counter says. With the
  // stray bytes the file has 2 x 169 + 50 = 388 bytes, which is still two whole records, so a
  // counter of 3 fits and no note appears.
  const Case cases[] = {
      {"counter beyond the records", two_records, EncodeCounterRecord(10),
       "COUNTER WAS 10, FILE HOLDS 2 RECORDS, NEXT ADD IS RECORD 3"},
      {"negative counter", two_records, "\xFF\xFF", "COUNTER WAS -1, FILE HOLDS 2 RECORDS, NEXT ADD IS RECORD 3"},
      {"counter file of one byte", two_records, "\x03", "COUNTER WAS 0, FILE HOLDS 2 RECORDS, NEXT ADD IS RECORD 3"},
      {"stray bytes of a torn write", two_records + std::string(50, 'Z'), EncodeCounterRecord(3), ""},
      {"records beyond the counter", testing::Bytes({one, two}), EncodeCounterRecord(2),
       "COUNTER WAS 2, FILE HOLDS 2 RECORDS, NEXT ADD IS RECORD 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are laid down anew for each case, since the run before left three records and a
    // counter of 4.
    t.drives.WriteAll(kList, c.list);
    t.drives.WriteAll(kCounter, c.counter);
    Then([&] {
      EXPECT_EQ(Row(24), c.note);
      EXPECT_EQ(Cols(23, 77, 80), "   2");
    });
    Keys("F3<Enter>");  // not in the file
    Then([&] { EXPECT_EQ(Cols(13, 37, 43), "INVALID"); });
    Keys("F2<Enter>");
    Then([&] { EXPECT_EQ(Cols(13, 37, 43), "ACTIVE "); });
    Run("ATHREE<Enter><Tab><Tab><Tab><Tab><Tab>X");
    EXPECT_EQ(List().substr(0, 2 * kRecordLength), two_records);
    // Exactly three records, also after the stray bytes: the Add starts at the end of the last
    // whole record, and its 169 bytes cover the 50 that lay there.
    EXPECT_EQ(List().size(), 3 * kRecordLength);
    EXPECT_EQ(Record(3).substr(0, 7), " THREE*");
    EXPECT_EQ(CounterValue(), 4);
    EXPECT_EQ(Counter().size(), 128u);
  }
}

TEST_F(LabentryTest, AddToAFullListIsRefusedOnTheForm) {
  const LabelRecord last = MakeRecord({.last = "LAST"});
  // With 32766 records the counter is 32767, the largest value its 16 bits with sign can hold. One
  // more Add would need 32768.
  std::vector<LabelRecord> records(32766, MakeRecord({.last = "OLD"}));
  records.back() = last;
  WriteList(records);
  const std::string before = List();
  // The refusal comes before any field is asked for, so the F that follows is read as a request
  // and not as part of a name.
  Keys("A");
  Then([&] { EXPECT_EQ(Row(24), "THE LIST IS FULL: 32766 RECORDS"); });
  Keys("F32766<Enter>");
  Then([&] { EXPECT_EQ(Cols(13, 37, 43), "ACTIVE "); });  // the loop goes on: a Fetch works
  EXPECT_EQ(Run("X"), 0);
  EXPECT_EQ(List(), before);
  EXPECT_EQ(CounterValue(), 32767);
  EXPECT_EQ(t.launcher.program_, "LABELS");
}

TEST_F(LabentryTest, TheLongestCounterNoteFitsItsRow) {
  std::vector<LabelRecord> records(32766, MakeRecord({.last = "OLD"}));
  // Each number in the note is at its widest here, the counter with its minus sign at six
  // characters. The note comes to 70 characters, within the 80 columns of the row.
  WriteList(records, -32768);
  Then([&] {
    EXPECT_EQ(Row(24), "COUNTER WAS -32768, FILE HOLDS 32766 RECORDS, NEXT ADD IS RECORD 32767");
    EXPECT_EQ(Row(1).substr(23, 36), "       L A B E L S  I N P U T       ");  // nothing scrolled
    EXPECT_EQ(Cols(23, 62, 80), "HIGHEST RECORD32766");
  });
  EXPECT_EQ(Run("X"), 0);
}

TEST_F(LabentryTest, ErrorReportReplacesTheCounterNote) {
  // Seven does not fit one record, so the note stands on row 24 when the failure comes. It is
  // longer than the error text, so its tail would remain if the report did not clear the row
  // first.
  WriteList({MakeRecord({.last = "ONE"})}, 7);
  Then([] { throw Failure(FailureKind::kInterrupted, "terminal"); });
  EXPECT_EQ(RunToFailure(""), 90);
  EXPECT_EQ(Row(24), "ERROR STATUS  90");
  EXPECT_TRUE(t.console.screen_kept_);
  // The report saves the corrected number, not the 7 that was found.
  EXPECT_EQ(CounterValue(), 2);
}

TEST_F(LabentryTest, ACorrectedCounterIsOnTheDiskBeforeTheFirstRequest) {
  const LabelRecord one = MakeRecord({.last = "ONE"});
  for (int wrong : {2, 10, -5, 0}) {
    SCOPED_TRACE("counter " + std::to_string(wrong));
    WriteList({one, one, one}, wrong);
    // Checked at the first wait because the exit writes the counter too: after the run, a counter
    // corrected at the start and one corrected only at the end would look the same.
    Then([&] {
      EXPECT_EQ(Counter(), EncodeCounterRecord(4));  // a kill here leaves the right counter
    });
    Run("X");
    EXPECT_EQ(CounterValue(), 4);
  }
}

TEST_F(LabentryTest, AFailureBeforeTheCounterIsReconciledLeavesItAsItWas) {
  const LabelRecord one = MakeRecord({.last = "ONE"});
  for (FailureKind kind : {FailureKind::kDeviceIo, FailureKind::kDiskFull, FailureKind::kAccessDenied}) {
    WriteList({one, one, one});
    t.drives.fail_only_ = {FileOp::kStat};
    t.drives.fail_at_ = 1;  // the size of the label file, just after the counter was opened
    t.drives.fail_kind_ = kind;
    // The platform is used for all three kinds, so the count of operations starts again from zero
    // and the failure falls on the same one each time.
    t.drives.ops_ = 0;
    EXPECT_EQ(RunToFailure("X"), CodeOf(kind));
    EXPECT_TRUE(t.drives.failed_);
    // The counter was open but not yet handed to the state, so the error report closes it
    // unwritten. The next number was not known at that point, and writing it would have spoiled a
    // good counter.
    EXPECT_EQ(Counter(), EncodeCounterRecord(4)) << DescriptionOf(kind);
  }
}

// The list's file, or its whole drive folder, is removed while labentry runs: the next Add
// or the exit is a failure, never ADDED and a clean end.
TEST_F(LabentryTest, AListRemovedWhileInUseIsAFailure) {
  const LabelRecord one = MakeRecord({.last = "ONE"});
  struct Case {
    const char* name;
    bool whole_folder;
    const char* keys;
  };
  const Case cases[] = {
      {"file removed, then an Add", false, "ATWO<Enter><Tab><Tab><Tab><Tab><Tab>X"},
      {"folder removed, then an Add", true, "ATWO<Enter><Tab><Tab><Tab><Tab><Tab>X"},
      {"file removed, then the exit", false, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteList({one});
    // The removal is queued ahead of the keys, so it happens at the first wait, with the list open
    // and locked. On POSIX systems a file that is open still takes writes after its name is gone,
    // so a successful write does not prove that the list is there.
    Then([&] {
      std::filesystem::path file = t.drives.Path(kList);
      std::filesystem::remove_all(c.whole_folder ? file.parent_path() : file);
    });
    EXPECT_EQ(RunToFailure(c.keys), CodeOf(FailureKind::kFileNotFound));
    EXPECT_EQ(Row(24), "ERROR STATUS  53");
    EXPECT_NE(Cols(13, 37, 43), "ADDED  ");
    EXPECT_FALSE(t.launcher.started());
    // A new console also drops the keys the failed run did not reach, such as the X behind the
    // Add.
    t.console = FakeConsole();
  }
}

TEST_F(LabentryTest, AnAddThatFillsTheDiskLeavesNoPartOfItsRecord) {
  const std::vector<LabelRecord> records(24, MakeRecord({.last = "ONE"}));
  WriteList(records);  // 4056 bytes: record 25 crosses the first 4096-byte block
  t.drives.fail_only_ = {FileOp::kWrite};
  t.drives.fail_at_ = 1;
  // The failing write is torn at the block's edge: record 25 starts at byte 4056, so 40 of its 169
  // bytes fit before 4096. The list must still come out as 24 whole records, with those 40 bytes
  // gone.
  t.drives.tear_block_ = 4096;
  EXPECT_EQ(RunToFailure("ANEW<Enter><Tab><Tab><Tab><Tab><Tab>X"), CodeOf(FailureKind::kDiskFull));
  EXPECT_EQ(List(), testing::Bytes(records));
  EXPECT_EQ(CounterValue(), 25);
}

TEST(LabentryFullDiskTest, AnAddOnARealFullDiskLeavesNoPartOfItsRecord) {
  testing::SmallFileSystem disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  FakeConsole console;
  FakeClock clock;
  FaultyDrives drives(disk.path());
  FakePrinter printer;
  FakeLauncher launcher;
  Platform platform{console, clock, drives, printer, launcher};
  const std::string list = testing::Bytes(std::vector<LabelRecord>(24, MakeRecord({.last = "ONE"})));
  drives.WriteAll("B:LAB.000", list);
  drives.WriteAll("B:000", EncodeCounterRecord(25));
  // The disk is filled after the list and its counter are on it, so the start of the run finds
  // both in order and the Add is what runs out of room.
  disk.FillLeaving(0);
  console.Keys("ANEW<Enter><Tab><Tab><Tab><Tab><Tab>X");
  try {
    RunLabentry(platform, {"B:LAB.000", "LABELS"});
    ADD_FAILURE() << "the Add on a full disk succeeded";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kDiskFull);
  }
  EXPECT_EQ(drives.ReadAll("B:LAB.000"), list);
  EXPECT_EQ(DecodeCounter(drives.ReadAll("B:000")), 25);
}

TEST(LabentryFaultTest, EveryFailingFileOperationLeavesTheListWhole) {
  const std::string list =
      testing::Bytes({MakeRecord({.last = "ONE", .first = "A"}), MakeRecord({.last = "TWO", .first = "B"})});
  auto prepare = [&](testing::TestPlatform& t) {
    t.drives.WriteAll("B:LAB.000", list);
    t.drives.WriteAll("B:000", EncodeCounterRecord(3));
    // One run that passes through every request: an Add, a Fetch and Change of record 1, a Fetch
    // and Delete of record 2, and the exit. The sweep can so place its failure in the file work of
    // each.
    t.console.Keys("ANEW<Enter>C<Enter><Tab><Tab><Tab><Tab>F1<Enter>CUNO<Enter><Tab><Tab><Tab><Tab><Tab>F2<Enter>DX");
  };
  auto run = [](testing::TestPlatform& t) { RunLabentry(t.platform, {"B:LAB.000", "LABELS"}); };
  auto check = [](testing::TestPlatform& t, const testing::FaultCase& fault) {
    // The division leaves out a part of a record at the end of the file.
    int64_t records = static_cast<int64_t>(t.drives.ReadAll("B:LAB.000").size() / kRecordLength);
    int counter = DecodeCounter(t.drives.ReadAll("B:000"));
    // The counter never counts a record that is not there; at most the record whose Add
    // failed after its write lies beyond it.
    EXPECT_LE(counter - 1, records);
    // The two bounds allow two states. With three records on the disk the counter may be 4, when
    // the Add was counted, or 3, when it failed after its write; 5 would promise a record that
    // does not exist.
    EXPECT_GE(counter, records);
    EXPECT_FALSE(t.launcher.started());
    EXPECT_EQ(t.console.Row(24), "ERROR STATUS  " + std::to_string(CodeOf(fault.kind)));
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run, check);
  // Guards against a sweep that passes because the run hardly touched a file.
  EXPECT_GT(result.operations, 10);
  RecordProperty("faulted_runs", std::to_string(result.faulted_runs));
}

// The same with every failing write torn as a full disk tears it, on a list whose next
// record crosses a block boundary.
TEST(LabentryFaultTest, EveryTornWriteLeavesTheListWhole) {
  const std::string list = testing::Bytes(std::vector<LabelRecord>(24, MakeRecord({.last = "ONE", .first = "A"})));
  auto prepare = [&](testing::TestPlatform& t) {
    t.drives.WriteAll("B:LAB.000", list);
    t.drives.WriteAll("B:000", EncodeCounterRecord(25));
    t.drives.tear_block_ = 4096;
    // Record 25 takes bytes 4056 to 4224, so both the Add that creates it and the Change that
    // rewrites it cross the edge at 4096. The Change is the harder case, as it writes over a
    // record that is already counted.
    t.console.Keys("ANEW<Enter><Tab><Tab><Tab><Tab><Tab>F25<Enter>CUNO<Enter><Tab><Tab><Tab><Tab><Tab>X");
  };
  auto run = [](testing::TestPlatform& t) { RunLabentry(t.platform, {"B:LAB.000", "LABELS"}); };
  testing::SweepResult result = testing::SweepFaults(prepare, run);
  EXPECT_GT(result.operations, 10);
  RecordProperty("faulted_runs", std::to_string(result.faulted_runs));
}

}  // namespace
}  // namespace labels
