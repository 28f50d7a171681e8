// labsort and labprint in a real terminal: a list sorted by zip and printed in zip order
// through the menu, and a key file that does not fit its list refused on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/key_file.h"
#include "core/files/record_counter.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// Looks in the testdata folder beside this source file, through __FILE__.
std::string TestData(const std::string& name) {
  return testing::ReadTestData((std::filesystem::path(__FILE__).parent_path() / "testdata" / name).string());
}

// The fields stand in the order in which labentry asks for them, as the table below fills them by
// position. There is no phone, because these entries are typed without phone capture.
struct Entry {
  const char* last;
  const char* first;
  const char* address1;
  const char* address2;
  const char* city_state;
  const char* zip;
};

// Records 1 to 31 as typed into labentry; 5 and 12 are deleted afterwards.
const Entry kEntries[] = {
    {"ADAMS", "JOHN", "1 MAIN ST", "", "SPRINGFIELD IL", "62704"},
    {"BAKER", "MARY", "", "PO BOX 12", "BRISTOL CT", "06010"},
    {"CLARK", "LINDA", "", "", "CLINTON IA", "52732"},
    {"DAVIS", "JAMES", "4 ELM ST", "APT 2", "NEW YORK NY", "10001"},
    {"EVANS", "ANN", "5 OAK AVE", "", "NEW YORK NY", "10001"},
    {"FOX", "TOM", "6 PINE RD", "", "HARTFORD CT", "0610 "},
    {"GRAY", "SUE", "7 CEDAR LN", "", "BOSTON MA", "02108"},
    {"HALL", "BOB", "8 MAPLE DR", "", "DALLAS TX", "75201"},
    {"IRWIN", "KIM", "9 BIRCH WAY", "", "MIAMI FL", "33101"},
    {"JONES", "ROBERT", "10 ASH CT", "SUITE 100", "DENVER CO", "80202"},
    {"KING", "AMY", "11 FIR ST", "", "SEATTLE WA", "98101"},
    {"LEE", "PAT", "12 ELM ST", "", "NEW YORK NY", "10001"},
    {"MOORE", "DAN", "", "", "AUSTIN TX", "73301"},
    {"NASH", "EVE", "14 LAKE RD", "", "CHICAGO IL", "60601"},
    {"OWENS", "RAY", "15 HILL ST", "", "PHOENIX AZ", "85001"},
    {"PRICE", "JOY", "16 PARK AVE", "", "ATLANTA GA", "30301"},
    {"QUINN", "LEO", "17 RIVER RD", "", "PORTLAND OR", "97201"},
    {"REED", "ZOE", "18 BAY ST", "", "BOSTON MA", "02108"},
    {"SCOTT", "IAN", "19 GLEN DR", "", "DETROIT MI", "48201"},
    {"TAYLOR", "MAX", "20 VALE LN", "", "DENVER CO", "80202"},
    {"UNDERWOOD", "NED", "21 MILL RD", "", "OMAHA NE", "68101"},
    {"VANCE", "IDA", "22 COVE ST", "", "TAMPA FL", "33601"},
    {"WARD", "GUS", "23 DALE AVE", "", "RENO NV", "89501"},
    {"YOUNG", "FAY", "24 KNOB HL", "", "BOISE ID", "83701"},
    {"ZIMMER", "HAL", "25 RIDGE RD", "", "BANGOR ME", "04401"},
    {"ABBOTT", "ABCDEFGHIJKLMNOPQRSTUVWXYZA", "26 WEST ST", "", "BUTTE MT", "59701"},
    {"BELL", "UMA", "27 EAST ST", "", "MOAB UT", "84532"},
    {"COLE", "VIC", "28 NORTH ST", "", "FARGO ND", "58102"},
    {"DUNN", "WES", "29 SOUTH ST", "", "TULSA OK", "74103"},
    {"EARL", "XENA", "30 CENTER ST", "", "LINCOLN NE", "68501"},
    {"FORD", "YURI", "", "31 RURAL RT", "CODY WY", "82414"},
};

// Ascending zip, equal zips in record order, a blank before a digit.
const int kZipOrder[] = {7, 18, 25, 2,  6,  4, 5,  12, 16, 9,  22, 19, 3,  28, 26, 14,
                         1, 21, 30, 13, 29, 8, 10, 20, 31, 24, 27, 15, 23, 17, 11};

using testing::Blanks;
// Right-justifies n in four columns, as labentry shows record numbers: 7 becomes three blanks and
// 7, 31 two blanks and 31. n may have at most four digits, since the subtraction is unsigned.
std::string Number4(int n) {
  std::string text = std::to_string(n);
  return Blanks(4 - text.size()) + text;
}

void Answer(TmuxSession& session, std::string_view text) {
  session.Type(text);
  session.Press("Enter");
}

// A text field typed as the operator does: the text, and Enter unless it fills the field.
TEST(LabprintE2eTest, AListMadeWithLabentryIsSortedAndPrintedInZipOrderThroughTheMenu) {
  // The list is made, filled, sorted and printed in one session, each step working on the files
  // that the step before it left.
  TmuxSession session;
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("5");
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  session.Type("x");
  ASSERT_TRUE(session.WaitFor("ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED"));
  Answer(session, "LAB.000");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO DO ANOTHER Y OR N"));
  Answer(session, "N");

  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("CHOOSE THE LABEL FILE TO ENTER"));
  session.Type("A");
  // An empty list shows 0 as its highest record. The wait also makes sure that labentry is ready
  // for its first command.
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0"));
  int n = 0;
  for (const Entry& entry : kEntries) {
    session.Type("A");
    // n is raised here and used again after the entry, so both checks speak of the same record.
    ASSERT_TRUE(session.WaitFor("NUMBER  " + Number4(++n)));
    session.TypeField(entry.last, 13);
    // ABBOTT's first name is 27 characters long and fills this field, so it ends without Enter.
    session.TypeField(entry.first, 27);
    session.TypeField(entry.address1, 41);
    session.TypeField(entry.address2, 41);
    session.TypeField(entry.city_state, 31);
    // FOX's zip "0610 " carries a blank for the same reason: with four characters the entry would
    // not end.
    session.Type(entry.zip);  // five characters end the zip and, without the phone, the entry
    // The highest record number goes up when the record has been added, so waiting for it keeps
    // the next A from being typed into the old entry.
    ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD " + Number4(n)));
  }
  // EVANS and LEE, two of the three records with zip 10001. Both stay in the key file and in the
  // count of 31 printed labels, so deleting them does not take them out of the sort.
  for (const char* fetch : {"5", "12"}) {
    session.Type(std::string("F") + fetch);
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("STATUS ACTIVE"));
    session.Type("D");
    ASSERT_TRUE(session.WaitFor("STATUS DELETED"));
  }
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  // 32 is hex 20, stored low byte first. The length 2 is given because a string built from the
  // literal alone would stop at the zero byte.
  EXPECT_EQ(session.ReadFile("B:000").substr(0, 2), std::string("\x20\x00", 2));  // next record 32

  session.Type("4");
  ASSERT_TRUE(session.WaitFor("ENTER THE LABEL FILE NAME (B: IS ASSUMED SO DON'T ENTER DRIVE)"));
  Answer(session, "LAB.000");
  ASSERT_TRUE(session.WaitFor("WHICH DRIVE DO YOU WANT TO SORTED ZIP CODES TO GO"));
  // The list is on B: and the key file goes to A:, so the print run has to be told A as well.
  Answer(session, "A");
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  EXPECT_TRUE(session.WaitFor("DONE WRITING THE SRTLAB.KEY FILE TO A"));
  std::string keys;
  // One key line per record in the order of kZipOrder, deleted records included; for instance 4, 5
  // and 12 share zip 10001 and keep their record order.
  for (int record : kZipOrder) keys += KeyLine(record);
  EXPECT_EQ(session.ReadFile("A:SRTLAB.KEY"), keys);
  // labsort holds its last message until a key is pressed; the menu comes back after that.
  session.Type("x");

  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  Answer(session, "ABC");
  Answer(session, "N");
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  Answer(session, "LAB.000");
  ASSERT_TRUE(session.WaitFor("ARE THE LABELS SORTED BY ZIP Y OR N"));
  // Y brings one more question than N does, the drive of the key file. A is where the sort just
  // wrote it; 1 and a bare Enter answer what is left.
  Answer(session, "Y");
  Answer(session, "A");
  Answer(session, "1");
  Answer(session, "");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
  // The two counts agree at 31, the full length of the list.
  EXPECT_TRUE(session.WaitFor("LABEL RECORDS TO PRINT =  31"));
  EXPECT_TRUE(session.WaitFor("  31 LABELS PRINTED"));
  Answer(session, "N");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("8");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
  EXPECT_EQ(session.Stderr(), "");
  // Read after the menu has ended, and compared byte for byte with the stored print file.
  EXPECT_EQ(session.PrinterOutput(), TestData("zip_order_31.prn"));
}

TEST(LabprintE2eTest, AKeyFileThatDoesNotFitItsListIsRefusedBeforePrinting) {
  TmuxSession session;
  std::string records;
  // Sorted by these zips, the full key file would be 2, 3, 1. The one written below lacks record
  // 1, so it holds two of the three numbers.
  for (const char* zip : {"30000", "10000", "20000"}) {
    records += testing::MakeRecord({.last = "LEE", .first = "TOM", .address1 = "1 A ST", .city_state = "X", .zip = zip})
                   .bytes();
  }
  session.WriteFile("B:LAB.000", records);
  // The next record is 4, so labprint needs the numbers 1 to 3.
  session.WriteFile("B:000", EncodeCounterRecord(4));
  session.WriteFile("A:SRTLAB.KEY", KeyLine(2) + KeyLine(3));  // sorted before record 3 was added

  // labprint is started without the menu, so the exit status and error text checked at the end are
  // its own.
  ASSERT_TRUE(session.Start("labprint"));
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  // The run is refused right after the key file's drive is given; the two answers that would
  // follow in a normal run are not asked for.
  for (const char* answer : {"ABC", "N", "LAB.000", "Y", "A"}) {
    session.Type(answer);
    session.Press("Enter");
  }
  ASSERT_TRUE(session.WaitFor("SRTLAB.KEY DOES NOT FIT THE LABEL FILE:"));
  EXPECT_TRUE(session.WaitFor("IT HOLDS 2 OF THE 3 RECORD NUMBERS NEEDED; SORT THE LIST AGAIN"));
  EXPECT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  // The refusal stays on the screen until a key is pressed, so the operator can read it before the
  // program ends.
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 80);
  // The whole error text is compared, so nothing else may be written to it.
  EXPECT_EQ(session.Stderr(),
            "labprint: A:SRTLAB.KEY: sorted key file does not fit the label file (it holds 2 of the 3 record numbers "
            "needed; sort the list again) (error 80)\n");
  // An empty printer output shows that the key file was checked before the first label was sent.
  EXPECT_EQ(session.PrinterOutput(), "");
}

}  // namespace
}  // namespace labels::e2e
