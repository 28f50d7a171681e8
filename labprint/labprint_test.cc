/*
 * Runs the whole label-printing program on fake drives, console, clock, printer and launcher, and
 * checks what the operator sees and which bytes reach the printer. A test first queues a script of
 * keystrokes and checks, which the program then works through. A check queued with Then runs once
 * the keys before it have been used, so it sees the screen as the next question stands there. A
 * normal run has to use up the script and end by starting LABELS.
 */
#include "labprint/labprint.h"

#include <gtest/gtest.h>

#include "core/files/key_file.h"
#include "core/ports/failure.h"
#include "labprint/labprint_fixture.h"
#include "testing/key_script.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::ExpectedStream;
using testing::FixtureRecords;
using testing::MakeRecord;
using testing::TestPlatform;
using testing::WriteLabelList;

const std::string kBanner = "ZELTRAMONIX  12-23-2026       L A B E L S  P R I N T       10:30:00  ZELTRAMONIX";

// Tests start with two lists on drive B: LAB.000 with the seven fixture records and LAB.001 with
// none.
struct LabprintTest : ::testing::Test {
  LabprintTest() {
    WriteLabelList(fakes.drives, "000", FixtureRecords());
    WriteLabelList(fakes.drives, "001", {});
  }
  // Each answer typed and ended by Enter.
  void Answers(const std::vector<std::string>& answers) { fakes.console.Keys(testing::Answers(answers)); }
  void AnyKey() { fakes.console.Keys("x"); }
  // Runs the queued script to a normal end. Keys left over would mean that the program asked fewer
  // questions than the test expected.
  void Run() {
    EXPECT_EQ(RunLabprint(fakes.platform, {}), 0);
    EXPECT_TRUE(fakes.console.script_.empty());
    EXPECT_EQ(fakes.launcher.program_, "LABELS");
  }
  // Trailing blanks are not part of the result; where they matter the tests read screen().RowText
  // instead.
  std::string Row(int row) { return fakes.console.Row(row); }
  // The record numbers on the tag lines of the printed rows.
  std::vector<std::pair<int, int>> Tags() {
    std::vector<std::pair<int, int>> tags;
    const std::string& bytes = fakes.printer.bytes_;
    // A left-hand tag is found by 41 blanks and the definition ABC, with its record number in the
    // next 4 characters. The right-hand number is read 38 bytes after the following tab; an empty
    // right side gives 0, as in {3, 0}.
    const std::string lead = std::string(41, ' ') + "ABC";
    for (size_t at = bytes.find(lead); at != std::string::npos; at = bytes.find(lead, at + 1)) {
      size_t tab = bytes.find('\t', at);
      tags.emplace_back(std::stoi(bytes.substr(at + lead.size(), 4)), std::stoi(bytes.substr(tab + 38, 4)));
    }
    return tags;
  }

  TestPlatform fakes;
};

TEST_F(LabprintTest, ARunInRecordOrder) {
  Answers({"ABC", "N"});
  // Runs after the alignment answer N and before the file name is typed, so the cursor row holds
  // the file question still unanswered.
  fakes.console.Then([&] {
    EXPECT_EQ(fakes.printer.width(), 163);
    EXPECT_EQ(Row(1), kBanner);
    EXPECT_EQ(fakes.console.screen().At(1, 1).bg, kBlack);
    EXPECT_EQ(fakes.console.screen().At(2, 1).bg, kBlue);
    EXPECT_EQ(fakes.console.screen().Border(), kRed);
    EXPECT_EQ(Row(2), "ENTER A THREE CHARACTER LABEL DEFINITION ABC");
    EXPECT_EQ(Row(3), "DO YOU WANT TO ALIGN THE LABELS Y OR N ? N");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(fakes.console.screen().RowText(5).substr(0, 2), "  ");
    EXPECT_NE(Row(6).find("LAB.000"), std::string::npos);
    EXPECT_EQ(fakes.console.screen().RowText(fakes.console.CursorRow()).substr(0, 48),
              "ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED) ");
  });
  Answers({"LAB.000", "N", "1", ""});
  fakes.console.Then([&] { EXPECT_EQ(fakes.printer.bytes_, ExpectedStream("record_order.prn")); });
  Answers({"N"});
  Run();
  const std::vector<std::string> rows = {
      kBanner,
      "",
      "ARE THE LABELS SORTED BY ZIP Y OR N ? N",
      "",
      "ENTER THE STARTING LABEL NUMBER   ? 1",
      "",
      "STARTING FROM LABEL NUMBER  1",
      "",
      "ENTER THE LAST LABEL TO PRINT OR RETURN TO PRINT TO THE END",
      "",
      "",
      "LABEL RECORDS TO PRINT =  7",
      "",
      "   7 LABELS PRINTED",
      "",
      "DO YOU WANT TO PRINT AGAIN Y OR N N",
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 1), rows[i]) << "row " << i + 1;
  // Row drops trailing blanks, so the blank after the 7 is checked on the raw row text.
  EXPECT_EQ(fakes.console.screen().RowText(12).substr(0, 28), "LABEL RECORDS TO PRINT =  7 ");
  EXPECT_EQ(fakes.console.screen().RowText(11).substr(0, 1), " ");
  EXPECT_EQ(fakes.printer.bytes_, ExpectedStream("record_order.prn"));
  EXPECT_EQ(fakes.printer.jobs_ended_, 1);
}

TEST_F(LabprintTest, RefusedDefinitionsAreAskedAgainOnTheNextLine) {
  Answers({"AB", "ABCD"});
  fakes.console.Then([&] {
    EXPECT_EQ(Row(2), "ENTER A THREE CHARACTER LABEL DEFINITION AB");
    EXPECT_EQ(Row(3), "ENTER A THREE CHARACTER LABEL DEFINITION ABCD");
    EXPECT_EQ(Row(4), "ENTER A THREE CHARACTER LABEL DEFINITION");
  });
  // Three blanks have the right length and are accepted. The empty list LAB.001 then ends the
  // dialogue at the NO LABELS notice, which waits for one key.
  Answers({"   ", "N", "LAB.001", "N", "1"});
  AnyKey();
  Run();
}

// An empty list is noticed after the starting number is given, so a start of 5 is not asked for
// again and nothing is printed.
TEST_F(LabprintTest, NoLabels) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
  } cases[] = {
      {"record order", {"ABC", "N", "LAB.001", "N", "5"}},
      {"zip order still opens the key file", {"ABC", "N", "LAB.001", "Y", "A", "1"}},
  };
  for (const Case& c : cases) {
    TestPlatform fresh;
    WriteLabelList(fresh.drives, "001", {});
    fresh.drives.WriteAll("A:SRTLAB.KEY", "");
    fresh.console.Keys(testing::Answers(c.answers));
    fresh.console.Then([&] {
      EXPECT_EQ(fresh.console.Row(1), kBanner) << c.what;
      EXPECT_EQ(fresh.console.Row(2), "") << c.what;
      EXPECT_EQ(fresh.console.Row(3), "NO LABELS") << c.what;
      EXPECT_EQ(fresh.console.Row(4), "") << c.what;
      EXPECT_EQ(fresh.console.Row(5), "ENTER ANY KEY TO CONTINUE") << c.what;
    });
    fresh.console.Keys("x");
    EXPECT_EQ(RunLabprint(fresh.platform, {}), 0);
    EXPECT_EQ(fresh.launcher.program_, "LABELS") << c.what;
    EXPECT_EQ(fresh.printer.bytes_, "") << c.what;
    EXPECT_TRUE(fresh.console.script_.empty()) << c.what;
  }
  // Zip order without a key file on the drive.
  fakes.drives.WriteAll("A:OTHER", "");
  Answers({"ABC", "N", "LAB.001", "Y", "A"});
  EXPECT_THROW(RunLabprint(fakes.platform, {}), Failure);
}

// A block of alignment rows is printed for each question, so three answers give three blocks. A y
// with a blank in front does not count as yes.
TEST_F(LabprintTest, AlignmentRowsRepeatUntilTheLabelsAreAligned) {
  Answers({"ABC", "Y", "N", " y", "y"});
  fakes.console.Then([&] {
    EXPECT_EQ(Row(3), "DO YOU WANT TO ALIGN THE LABELS Y OR N ? Y");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Row(5), "ARE THE LABELS ALIGNED Y OR N N");
    EXPECT_EQ(Row(6), "ARE THE LABELS ALIGNED Y OR N  y");
    EXPECT_EQ(fakes.console.screen().RowText(7).substr(0, 32), "ARE THE LABELS ALIGNED Y OR N y ");
    EXPECT_EQ(fakes.printer.bytes_,
              ExpectedStream("alignment.prn") + ExpectedStream("alignment.prn") + ExpectedStream("alignment.prn"));
    EXPECT_EQ(fakes.printer.jobs_ended_, 3);
    EXPECT_EQ(fakes.printer.test_jobs_, 3);
  });
  Answers({"LAB.001", "N", "1"});
  AnyKey();
  Run();
}

// The four starts show both bounds and the rounding: 9 is above the highest record 7, 0 and -3 are
// below 1, and 5.6 becomes 6 and is accepted.
TEST_F(LabprintTest, LabelNumbersThatMakeNoSenseAreAskedAgain) {
  Answers({"ABC", "N", "LAB.000", "N", "9", "0", "-3", "5.6"});
  fakes.console.Then([&] {
    const std::vector<std::string> rows = {
        "ARE THE LABELS SORTED BY ZIP Y OR N ? N",
        "",
        "ENTER THE STARTING LABEL NUMBER   ? 9",
        "",
        "STARTING FROM LABEL NUMBER  9",
        "",
        "HIGHEST RECORD IS  7",
        "ENTER THE STARTING LABEL NUMBER   ? 0",
        "",
        "STARTING FROM LABEL NUMBER  0",
        "",
        "LOWEST RECORD IS  1",
        "ENTER THE STARTING LABEL NUMBER   ? -3",
        "",
        "STARTING FROM LABEL NUMBER -3",
        "",
        "LOWEST RECORD IS  1",
        "ENTER THE STARTING LABEL NUMBER   ? 5.6",
        "",
        "STARTING FROM LABEL NUMBER  6",
        "",
        "ENTER THE LAST LABEL TO PRINT OR RETURN TO PRINT TO THE END",
    };
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 3), rows[i]) << "row " << i + 3;
  });
  // With a start of 6 the lower bound shown is 5, the position before it, and the upper bound is
  // the last record, 7. So 9 and 4 are refused, and 6 prints 6 - 5 = 1 label.
  Answers({"9", "4", "6", "N"});
  Run();
  const std::vector<std::string> rows = {
      "ENTER THE LAST LABEL TO PRINT OR RETURN TO PRINT TO THE END 9",
      "",
      "LAST LABEL MUST BE 5 TO 7",
      "ENTER THE LAST LABEL TO PRINT OR RETURN TO PRINT TO THE END 4",
      "",
      "LAST LABEL MUST BE 5 TO 7",
      "ENTER THE LAST LABEL TO PRINT OR RETURN TO PRINT TO THE END 6",
      "",
      "",
      "LABEL RECORDS TO PRINT =  1",
  };
  // The block is looked for by its first line. If that is nowhere, first ends at 25 and the
  // assertion below fails before a row off the screen is read.
  int first = 1;  // the screen has scrolled
  while (first <= 24 && Row(first) != rows[0]) ++first;
  ASSERT_LE(first + static_cast<int>(rows.size()) - 1, 24);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(first + static_cast<int>(i)), rows[i]) << "row " << i;
  EXPECT_EQ(fakes.printer.bytes_, ExpectedStream("single_label.prn"));
}

// The empty answer, 0 and -2 each print to the end of the list. The answers y and Y start the
// dialogue over, while YES does not count as yes and ends the program, which is why nothing is
// queued after it.
TEST_F(LabprintTest, AnEmptyZeroOrNegativeLastLabelPrintsToTheEndAndPrintAgainStartsOver) {
  Answers({"ABC", "N", "LAB.000", "N", "1", "", "y"});
  fakes.console.Then([&] {
    EXPECT_EQ(Row(1), kBanner);
    EXPECT_EQ(Row(2), "ENTER A THREE CHARACTER LABEL DEFINITION");
    EXPECT_EQ(Row(3), "");
    EXPECT_EQ(fakes.printer.width(), 163);
  });
  Answers({"ABC", "N", "LAB.000", "N", "1", "0", "Y"});
  Answers({"ABC", "N", "LAB.000", "N", "1", "-2", "YES"});
  Run();
  std::string once = ExpectedStream("record_order.prn");
  EXPECT_EQ(fakes.printer.bytes_, once + once + once);
  EXPECT_EQ(fakes.launcher.starts_, 1);
}

// In zip order the starting number is a record number looked up in the key list, and the last
// number is a position. Record 7 stands at position 6, so a last of 10 gives the five records 7 to
// 3. Start 1 begins at the first position instead, although record 1 stands last.
TEST_F(LabprintTest, ZipOrderStartsWhereTheStartingRecordStandsAndEndsAtAPosition) {
  // Twelve records whose zips fall, so the zip order is 12, 11, ..., 1.
  std::vector<LabelRecord> records;
  std::string keys;
  for (int n = 1; n <= 12; ++n) {
    records.push_back(MakeRecord(
        {.last = "LEE", .first = "TOM", .address1 = "1 A ST", .city_state = "X", .zip = std::to_string(20000 - n)}));
    keys += KeyLine(13 - n);
  }
  WriteLabelList(fakes.drives, "002", records);
  fakes.drives.WriteAll("A:SRTLAB.KEY", keys);
  struct Case {
    std::string start, last;
    std::string count;
    std::vector<std::pair<int, int>> tags;
  } cases[] = {
      {"1", "10", " 10 ", {{12, 11}, {10, 9}, {8, 7}, {6, 5}, {4, 3}}},
      {"7", "10", " 5 ", {{7, 6}, {5, 4}, {3, 0}}},
      {"7", "", " 7 ", {{7, 6}, {5, 4}, {3, 2}, {1, 0}}},
  };
  for (const Case& c : cases) {
    // The cases share one platform, so the bytes of the case before have to go or Tags would
    // return its rows too.
    fakes.printer.bytes_.clear();
    Answers({"ABC", "N", "LAB.002", "Y", "A", c.start, c.last});
    fakes.console.Then([&] {
      EXPECT_EQ(Row(3), "ARE THE LABELS SORTED BY ZIP Y OR N ? Y");
      EXPECT_EQ(Row(5), "WHICH DRIVE DID YOU PUT THE SORTED ZIP CODES (ENTER LETTER ONLY) ? A");
      EXPECT_EQ(fakes.console.screen().RowText(13).substr(0, 25 + c.count.size()),
                "LABEL RECORDS TO PRINT = " + c.count)
          << c.start << " " << c.last;
    });
    Answers({"N"});
    Run();
    EXPECT_EQ(Tags(), c.tags) << c.start << " " << c.last;
  }
}

// Six numbers for seven records: record 6 is left out. The file is refused right after the drive
// letter, before a starting number is asked for, and the failure is thrown once a key has been
// pressed.
TEST_F(LabprintTest, AKeyFileThatDoesNotFitIsRefusedBeforePrinting) {
  fakes.drives.WriteAll("A:SRTLAB.KEY", " 7 \r\n 2 \r\n 4 \r\n 5 \r\n 3 \r\n 1 \r\n");  // one short
  Answers({"ABC", "N", "LAB.000", "Y", "A"});
  fakes.console.Then([&] {
    EXPECT_EQ(Row(6), "SRTLAB.KEY DOES NOT FIT THE LABEL FILE:");
    EXPECT_EQ(Row(7), "IT HOLDS 6 OF THE 7 RECORD NUMBERS NEEDED; SORT THE LIST AGAIN");
    EXPECT_EQ(Row(8), "");
    EXPECT_EQ(Row(9), "ENTER ANY KEY TO CONTINUE");
  });
  AnyKey();
  try {
    RunLabprint(fakes.platform, {});
    ADD_FAILURE() << "the key file was accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kBadKeyFile);
  }
  EXPECT_EQ(fakes.printer.bytes_, "");
  EXPECT_FALSE(fakes.launcher.started());
}

TEST_F(LabprintTest, LabelFilesThatCannotBeUsedAreRefusedBeforeAnythingIsCreated) {
  struct Case {
    std::string name;
    FailureKind kind;
  } cases[] = {
      {"LAB.009", FailureKind::kFileNotFound},
      {"LAB.00", FailureKind::kBadLabelFileName},
      {"B:LAB.000", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    TestPlatform fresh;
    // LAB.00 is put on the drive so that its refusal comes from the form of the name and not from
    // an absent file.
    fresh.drives.WriteAll("B:LAB.00", "");
    fresh.console.Keys(testing::Answers({"ABC", "N", c.name}));
    try {
      RunLabprint(fresh.platform, {});
      ADD_FAILURE() << c.name << " accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << c.name;
    }
    // The first two are the counter files that the characters after the dot would name; a refused
    // name must leave neither them nor a new list behind.
    EXPECT_FALSE(fresh.drives.Exists("B:00")) << c.name;
    EXPECT_FALSE(fresh.drives.Exists("B:009")) << c.name;
    EXPECT_FALSE(fresh.drives.Exists("B:LAB.009")) << c.name;
    EXPECT_FALSE(fresh.launcher.started());
  }
}

}  // namespace
}  // namespace labels
