// labprint on lists, counters, key files and answers that do not make sense: each is refused
// with a clear failure or asked again, and no file is changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "core/files/key_file.h"
#include "core/files/record_counter.h"
#include "core/jobs/label_row.h"
#include "core/ports/failure.h"
#include "labprint/labprint.h"
#include "labprint/labprint_fixture.h"
#include "testing/key_script.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::Answers;
using testing::FixtureRecords;
using testing::MakeRecord;
using testing::TestPlatform;

// The records stand back to back with nothing between them, so a test can tear the last one just
// by appending too few bytes.
std::string ListBytes(const std::vector<LabelRecord>& records) {
  std::string bytes;
  for (const LabelRecord& record : records) bytes += record.bytes();
  return bytes;
}

// The failure a run ends with; kinds other than Failure end the test.
std::optional<FailureKind> RunToEnd(TestPlatform& t) {
  try {
    RunLabprint(t.platform, {});
    // No value means that RunLabprint returned normally, which the tests tell apart from every
    // kind of Failure.
    return std::nullopt;
  } catch (const Failure& failure) {
    return failure.kind();
  }
}

std::map<std::string, std::string> Files(TestPlatform& t) {
  std::map<std::string, std::string> files;
  for (const char* name : {"B:LAB.000", "B:000", "A:SRTLAB.KEY"}) {
    // A file that does not exist gets no entry, so comparing two snapshots also catches one of
    // these files being created or removed, not only changed contents.
    if (t.drives.Exists(name)) files[name] = t.drives.ReadAll(name);
  }
  return files;
}

TEST(LabprintBadInputTest, ListsAndCountersThatDisagree) {
  // The counter stands one above the number of records: these two records agree with a counter of
  // 3, while 4 counts a third record and 2 hides the second.
  const std::string two = ListBytes({FixtureRecords()[0], FixtureRecords()[1]});
  struct Case {
    const char* what;
    std::string list;
    std::string counter;
    std::optional<FailureKind> failure;  // none: the run ends well
    size_t labels_printed;               // a list that lacks a counted record is refused before printing
  } cases[] = {
      {"a torn last record not counted", two + std::string(50, 'x'), EncodeCounterRecord(3), std::nullopt, 2},
      {"a torn last record counted", two + std::string(50, 'x'), EncodeCounterRecord(4), FailureKind::kInputPastEnd, 0},
      {"a counter beyond the records", two, EncodeCounterRecord(9), FailureKind::kInputPastEnd, 0},
      // counters that would hide records: the file's whole records are printed
      {"a negative counter (FF FF)", two, "\xff\xff", std::nullopt, 2},
      {"a counter of -5", two, EncodeCounterRecord(-5), std::nullopt, 2},
      {"a counter of 0", two, EncodeCounterRecord(0), std::nullopt, 2},
      {"a counter file of one byte", two, "\x03", std::nullopt, 2},
      {"a counter file of 10 MB of zeros", two, std::string(10 * 1024 * 1024, '\0'), std::nullopt, 2},
      {"a counter one record behind", two, EncodeCounterRecord(2), std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform t;
    t.drives.WriteAll("B:LAB.000", c.list);
    t.drives.WriteAll("B:000", c.counter);
    t.console.Keys(Answers({"ABC", "N", "LAB.000"}));
    // A note is due only when the run goes on with a counter other than the fitting 3. A counter
    // that claims too many records is not corrected; the run fails on it instead.
    const bool corrected = !c.failure && c.counter != EncodeCounterRecord(3);
    // Row 2 has to be read at this point, after the list name is answered and before the next
    // answers, because AskKeyList writes the note on a fresh screen just before it asks about
    // sorting.
    t.console.Then([&] {
      EXPECT_EQ(t.console.Row(2), corrected ? "COUNTER WAS " + std::to_string(DecodeCounter(c.counter)) +
                                                  ", FILE HOLDS 2 RECORDS, ALL ARE READ"
                                            : "");
    });
    // Record order, start at label 1, an empty answer to print to the end, and no second run. The
    // refused cases get the same answers, since the missing record is noticed only after the last
    // of the range questions.
    t.console.Keys(Answers({"N", "1", "", "N"}));
    t.console.Keys("x");  // the key after "NO LABELS"
    EXPECT_EQ(RunToEnd(t), c.failure);
    if (c.labels_printed == 0 && !c.failure) {
      EXPECT_EQ(t.console.Row(3), "NO LABELS");
    }
    // each label's tag line carries its definition
    size_t tags = 0;
    // A tag line carries the definition once for each side, even an empty one. The count equals
    // the number of labels here because records 1 and 2 fill both sides of a single row.
    for (size_t at = t.printer.bytes_.find("ABC"); at != std::string::npos; at = t.printer.bytes_.find("ABC", at + 1))
      ++tags;
    EXPECT_EQ(tags, c.labels_printed);
    EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), c.list);
    EXPECT_EQ(t.drives.ReadAll("B:000"), c.counter);
    // The menu is started only after PrintOnce returns, so a Failure thrown out of it must leave
    // the launcher unused.
    EXPECT_EQ(t.launcher.started(), !c.failure.has_value());
  }
}

TEST(LabprintBadInputTest, KeyFilesThatCannotBeUsedAreRefusedOnTheScreenBeforePrinting) {
  // Together with a first line for record 7 this is the fixture's zip order. Each case supplies
  // its own first line, which is why the reasons on the screen speak of number 1.
  const std::string rest = " 2 \r\n 4 \r\n 5 \r\n 3 \r\n 1 \r\n 6 \r\n";  // all but record 7
  struct Case {
    const char* what;
    std::string key_file;
    const char* shown;  // the reason on the screen, or nullptr when the file is used
  } cases[] = {
      {"record 0", " 0 \r\n" + rest, "NUMBER 1 IS RECORD 0, THE LABEL FILE HAS RECORDS 1 TO 7; SORT THE LIST AGAIN"},
      {"a negative number", " -3 \r\n" + rest,
       "NUMBER 1 IS RECORD -3, THE LABEL FILE HAS RECORDS 1 TO 7; SORT THE LIST AGAIN"},
      {"a record past the list", " 99999 \r\n" + rest,
       "NUMBER 1 IS RECORD 99999, THE LABEL FILE HAS RECORDS 1 TO 7; SORT THE LIST AGAIN"},
      {"letters", " SEVEN \r\n" + rest, "NUMBER 1 IS \"SEVEN\", NOT A RECORD NUMBER; SORT THE LIST AGAIN"},
      {"a line of a million digits", " " + std::string(1 << 20, '7') + " \r\n" + rest,
       "NUMBER 1 IS \"777777777777...\", NOT A RECORD NUMBER; SORT THE LIST AGAIN"},
      {"no line end after the last number", " 7 \r\n" + rest.substr(0, rest.size() - 3), nullptr},
      {"CR without LF", " 7 \r 2 \r 4 \r 5 \r 3 \r 1 \r 6 \r", nullptr},
      {"a million blanks before the numbers", std::string(1 << 20, ' ') + " 7 \r\n" + rest, nullptr},
  };
  // The list has seven records and a counter to match, so whatever goes wrong in a case comes from
  // the key file alone.
  auto prepare = [](TestPlatform& t, const std::string& key_file) {
    testing::WriteLabelList(t.drives, "000", FixtureRecords());
    t.drives.WriteAll("A:SRTLAB.KEY", key_file);
  };
  // The reference run uses a well-formed key file. Files that are merely spelled oddly must print
  // exactly the same bytes as this one.
  TestPlatform sound;
  prepare(sound, EncodeKeyLines(testing::kFixtureZipOrder));
  sound.console.Keys(Answers({"ABC", "N", "LAB.000", "Y", "A", "1", "", "N"}));
  ASSERT_EQ(RunToEnd(sound), std::nullopt);
  // Without this check, two runs that both printed nothing would compare as equal below.
  ASSERT_FALSE(sound.printer.bytes_.empty());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform t;
    prepare(t, c.key_file);
    const std::map<std::string, std::string> before = Files(t);
    // The answers stop at the drive letter because the key file is read right after it. What comes
    // next depends on the case: a wait for any key when the file is refused, the starting label
    // when it is used.
    t.console.Keys(Answers({"ABC", "N", "LAB.000", "Y", "A"}));
    if (c.shown) {
      t.console.Then([&] {
        EXPECT_EQ(t.console.Row(6), "SRTLAB.KEY DOES NOT FIT THE LABEL FILE:");
        EXPECT_EQ(t.console.Row(7), c.shown);
      });
      // LoadKeyList shows the reason, waits for this key and then throws the failure on, so the
      // run ends only after the operator has seen the message.
      t.console.Keys("x");
      EXPECT_EQ(RunToEnd(t), FailureKind::kBadKeyFile);
      // The alignment test was declined, so even a set-up sequence here would mean that printing
      // began before the key file was checked.
      EXPECT_EQ(t.printer.bytes_, "");
    } else {
      t.console.Keys(Answers({"1", "", "N"}));
      EXPECT_EQ(RunToEnd(t), std::nullopt);
      EXPECT_EQ(t.printer.bytes_, sound.printer.bytes_);
    }
    EXPECT_EQ(Files(t), before);
  }
}

TEST(LabprintBadInputTest, NamesAndDrivesThatAreNoFileNameAreRefused) {
  struct Case {
    std::string file;
    std::string drive;  // the key file's drive; empty: record order
    FailureKind kind;
  } cases[] = {
      {"LAB/000", "", FailureKind::kBadFileName},
      {"../B/LAB.000", "", FailureKind::kBadFileName},
      {"..", "", FailureKind::kBadFileName},
      {"A:LAB.000", "", FailureKind::kBadFileName},
      {"LAB.*", "", FailureKind::kBadFileName},
      {"LAB.00?", "", FailureKind::kBadFileName},
      {std::string(300, 'L'), "", FailureKind::kBadFileName},
      {"LAB.000", "-", FailureKind::kBadFileName},  // an empty answer: the line entry has it as ""
      {"LAB.000", "AB", FailureKind::kBadFileName},
      {"LAB.000", "1", FailureKind::kBadFileName},
      {"LAB.000", "b:", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20) + " " + c.drive);
    TestPlatform t;
    testing::WriteLabelList(t.drives, "000", FixtureRecords());
    t.drives.WriteAll("A:SRTLAB.KEY", EncodeKeyLines(testing::kFixtureZipOrder));
    const std::map<std::string, std::string> before = Files(t);
    t.console.Keys(Answers({"ABC", "N"}));
    // AskList puts "B:" in front of whatever is typed, so the answer "A:LAB.000" becomes
    // "B:A:LAB.000" and does not reach drive A.
    t.console.Keys(c.file + "<Enter>");
    // The drive is asked for only after Y to the sorting question. Cases without a drive end at
    // the file name, before either question comes up.
    if (!c.drive.empty()) t.console.Keys("Y<Enter>" + (c.drive == "-" ? "" : c.drive) + "<Enter>");
    EXPECT_EQ(RunToEnd(t), c.kind);
    EXPECT_EQ(t.printer.bytes_, "");
    EXPECT_EQ(Files(t), before);
    // Files looks at three fixed names only. The listing also shows that no file with an odd name
    // was made: the list and its counter are still the only two entries.
    EXPECT_EQ(t.drives.List('B').entries.size(), 2u);
    EXPECT_FALSE(t.launcher.started());
  }
}

TEST(LabprintBadInputTest, AnswersOfTenThousandCharactersAreAskedAgain) {
  TestPlatform t;
  testing::WriteLabelList(t.drives, "000", FixtureRecords());
  // Each of the three questions given this answer asks again in a loop, so the valid answer that
  // follows it must be taken as if it were the first.
  const std::string huge(10000, '9');
  t.console.Keys(huge + "<Enter>");  // the definition: not three characters
  t.console.Keys(Answers({"ABC", "N", "LAB.000", "N"}));
  t.console.Keys(huge + "<Enter>");  // starting label past the list
  t.console.Keys("1<Enter>");
  t.console.Keys(huge + "<Enter>");  // last label past the list
  t.console.Keys(Answers({"", "N"}));
  EXPECT_EQ(RunToEnd(t), std::nullopt);
  // Equal to the stream of an ordinary run, so the refused answers leave no trace in the print.
  EXPECT_EQ(t.printer.bytes_, testing::ExpectedStream("record_order.prn"));
}

TEST(LabprintBadInputTest, AZipOrderRunNeedsOnlyTheRecordsItPrints) {
  // Five records under a counter of 8: records 6 and 7 are missing.
  std::vector<LabelRecord> five;
  for (int n = 1; n <= 5; ++n)
    five.push_back(MakeRecord(
        {.last = "NAME" + std::to_string(n), .first = "A", .address1 = "1 ST", .city_state = "CITY", .zip = "12345"}));
  // The start is a record number, which is looked up in the zip order, while the last is a
  // position in that order. In the first case record 2 stands at position 4, so positions 4 to 7
  // print records 2, 3, 4 and 5, and the missing 6 and 7 at positions 1 and 2 are never needed.
  struct Case {
    const char* what;
    std::vector<int32_t> zip_order;
    const char* start;
    const char* last;
    std::optional<FailureKind> failure;
    std::vector<int> printed;  // the records whose labels are on the stock
  } cases[] = {
      {"the missing records stand before the run", {6, 7, 1, 2, 3, 4, 5}, "2", "", std::nullopt, {2, 3, 4, 5}},
      {"the missing records stand after the run", {1, 2, 3, 4, 5, 6, 7}, "1", "5", std::nullopt, {1, 2, 3, 4, 5}},
      {"the run starts at a missing record", {6, 7, 1, 2, 3, 4, 5}, "7", "", FailureKind::kInputPastEnd, {}},
      {"the run ends at a missing record", {1, 2, 3, 4, 5, 6, 7}, "1", "6", FailureKind::kInputPastEnd, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform t;
    t.drives.WriteAll("B:LAB.000", ListBytes(five));
    // A counter of 8 stands for seven records, so the key file's numbers 6 and 7 are within range
    // and the key file itself is accepted.
    t.drives.WriteAll("B:000", EncodeCounterRecord(8));
    t.drives.WriteAll("A:SRTLAB.KEY", EncodeKeyLines(c.zip_order));
    std::map<std::string, std::string> before = Files(t);
    t.console.Keys(Answers({"ABC", "N", "LAB.000", "Y", "A", c.start, c.last, "N"}));
    EXPECT_EQ(RunToEnd(t), c.failure);
    for (int n = 1; n <= 5; ++n) {
      bool wanted = std::find(c.printed.begin(), c.printed.end(), n) != c.printed.end();
      // Checked in both directions: a wanted label must be there, and a record outside the run
      // must not be.
      EXPECT_EQ(t.printer.bytes_.find("A NAME" + std::to_string(n) + " ") != std::string::npos, wanted) << n;
    }
    if (c.failure) {
      // The range is checked before the first row, so even the run that reaches its missing record
      // last, after five good ones, prints nothing.
      EXPECT_EQ(t.printer.bytes_, "");
    }
    EXPECT_EQ(Files(t), before);
  }
}

TEST(LabprintBadInputTest, ControlBytesOfARecordPrintAsBlanksAndHighBytesAsStored) {
  std::string odd;  // 1 to 31 and 127, ESC, FF and NUL among them
  for (int byte = 1; byte < 32; ++byte) odd += static_cast<char>(byte);
  odd += '\x7f';
  std::string high;
  for (int byte = 128; byte < 256; byte += 9) high += static_cast<char>(byte);
  LabelRecord record = MakeRecord(
      {.last = "LEE", .first = "TOM", .address1 = odd.substr(0, 30), .address2 = high, .city_state = "X\x1b@\x0c\x9b"});
  // The length is given because the text holds a NUL, which would otherwise end it. The literal is
  // split so that the digit 1 is not read as part of the hex escape before it.
  record.Set(Field::kZip, std::string("\x07\x00\xff"
                                      "1\x7f",
                                      5));
  // Split for the same reason, since E is a hex digit too. The marker is at position 5, so the NUL
  // and the ESC before it belong to the name.
  record.Set(Field::kLastName, std::string("L\x00"
                                           "E\x1b*",
                                           5));
  TestPlatform t;
  testing::WriteLabelList(t.drives, "000", {record});
  t.console.Keys(Answers({"ABC", "N", "LAB.000", "N", "1", "", "N"}));
  EXPECT_EQ(RunToEnd(t), std::nullopt);
  // The last name gives L, a blank for NUL, E, a blank for ESC, and one more blank in place of the
  // marker. The tab is followed at once by the line end because the right side is empty.
  std::string row = "     TOM L E  \t\r\n";
  row += "     " + std::string(30, ' ') + " \t\r\n";
  row += "     " + high + " \t\r\n";
  // Three blanks part the city from the zip: one for the city's marker and the two that
  // ComposeLabel adds.
  row += "     X @ \x9b   " +
         std::string(
             "  \xff"
             "1 ",
             5) +
         "\t\r\n";
  const std::string& printed = t.printer.bytes_;
  // Only the end is compared, as the set-up sequence and the tag line come before these four
  // lines.
  ASSERT_TRUE(printed.ends_with(row)) << ::testing::PrintToString(printed);
  // The only control bytes left are the stream's own: the set-up sequence, tabs and line ends.
  std::string rest = printed.substr(kPrinterSetup.size());
  // Read as unsigned char so that bytes from 128 up count as above 31; as a signed char they would
  // be negative and fail.
  for (unsigned char c : rest) EXPECT_TRUE(c == '\t' || c == '\r' || c == '\n' || (c > 31 && c != 127)) << int(c);
}

}  // namespace
}  // namespace labels
