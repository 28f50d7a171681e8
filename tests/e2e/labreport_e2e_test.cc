// labreport in a real terminal, through the menu: a new list made with labnew, three records
// typed into labentry, then the full report, whose printer stream is compared byte for byte
// with the expected one (the date and time of the headings masked).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "testing/host_files.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {

using namespace std::chrono_literals;
namespace {

using testing::Blanks;

// The path starts from this source file, so the working directory of the test run does not matter.
// The file holds the placeholders MM-DD-YYYY / HH:MM:SS where the report prints its moment.
std::string ExpectedReport() {
  std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "../../labreport/testdata/e2e_full.prn";
  return testing::ReadTestData(file.string());
}

struct TypedRecord {
  const char* last;
  const char* first;
  const char* address1;
  const char* address2;
  const char* city_state;
  const char* zip_area_phone;  // each code field ends by itself when it is full
};

// Needs the entry form on screen with the phone toggle on, and numbers given in the order the list
// hands them out.
void AddRecord(TmuxSession& session, int number, const TypedRecord& record) {
  session.Type("A");
  // The number is right-aligned in five columns: 1 comes after four blanks, 10 after three. The
  // padding holds up to 99.
  ASSERT_TRUE(session.WaitFor("NUMBER " + std::string(number < 10 ? "    " : "   ") + std::to_string(number)));
  for (const char* text : {record.last, record.first, record.address1, record.address2, record.city_state}) {
    // An empty text types nothing, so the Enter that follows leaves the field blank, as for
    // address2 of records 1 and 3.
    session.Type(text);
    session.Press("Enter");
  }
  session.Type(record.zip_area_phone);
  // The count rises only when the record is in, so this wait keeps the next "A" from being typed
  // into an unfinished form. The four fixed blanks fit counts of one digit.
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    " + std::to_string(number)));
}

::testing::AssertionResult WaitForPrinted(TmuxSession& session, const std::string& bytes) {
  // The whole stream since the session began must equal the bytes, so a caller passes everything
  // printed so far, not just the newest line.
  for (auto until = std::chrono::steady_clock::now() + kDefaultWait; std::chrono::steady_clock::now() < until;) {
    if (session.PrinterOutput() == bytes) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(20ms);
  }
  return ::testing::AssertionFailure() << "the printer holds " << ::testing::PrintToString(session.PrinterOutput());
}

TEST(LabreportE2eTest, FullReportOfAListTypedThroughTheMenu) {
  TmuxSession session;
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  // A new list.
  session.Type("5");
  ASSERT_TRUE(session.WaitFor("ENTER ANY KEY TO CONTINUE"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("ENTER THE NEW LABEL FILE NAME"));
  session.Type("LAB.000");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO DO ANOTHER Y OR N"));
  session.Type("N");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  // Three records.
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("CHOOSE THE LABEL FILE TO ENTER"));
  session.Type("A");
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0"));
  session.Press("F4");  // the phone is asked for too
  // The three literals join into one string of 15 keys: five of zip, three of area code, seven of
  // phone.
  AddRecord(session, 1,
            {"SMITH", "JOHN", "12 MAIN ST", "", "SPRINGFIELD IL",
             "62704"
             "217"
             "5551234"});
  AddRecord(session, 2,
            {"BROWN", "MARY", "77 ELM ST", "APT 2", "SPRINGFIELD IL",
             "62701"
             "217"
             "5559876"});
  AddRecord(session, 3,
            {"LOWELL", "AMY", "9 BEACON ST", "", "boston ma",
             "02108"
             "617"
             "5552222"});
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  // The report: the test line refused once, then the full kind.
  session.Type("3");
  ASSERT_TRUE(session.WaitFor("IS THE FIRST LINE CORRECT Y OR N ?"));
  // substr counts from 0, so this is columns 24 to 59: the title with seven blanks on each side.
  EXPECT_EQ(session.Row(1).substr(23, 36), "       L A B E L  R E P O R T       ");
  EXPECT_EQ(session.CellAt(1, 1).bg, 0);
  EXPECT_EQ(session.CellAt(3, 1).bg, 1);
  EXPECT_EQ(session.CellAt(3, 1).fg, 14);
  session.Type("N");
  session.Press("Enter");
  // asked again on row 3, after the test line was printed once more
  ASSERT_TRUE(WaitForPrinted(session, "THIS IS THE FIRST LINE\r\nTHIS IS THE FIRST LINE\r\n"));
  // The text of the question is already on screen from the first time, so waiting for it would
  // succeed at once. The cursor tells instead: the question is 34 characters, then a blank, and
  // the answer goes in column 36.
  ASSERT_TRUE(
      session.WaitUntil([&](const std::string&) { return session.CursorRow() == 3 && session.CursorColumn() == 36; },
                        "the cursor back after the question"));
  session.Type("y");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ENTER THE COMPANY NAME"));
  session.Type("ACME MAILING CO");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED)"));
  session.Type("LAB.000");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT FULL REPORT OR SUMMARY F OR S==>?"));
  // The answer stays on screen as it was typed, in lower case.
  EXPECT_EQ(session.Row(3), "IS THE FIRST LINE CORRECT Y OR N ? y");
  EXPECT_EQ(session.Row(4), "ENTER THE COMPANY NAME");
  EXPECT_EQ(session.Row(6), "ACME MAILING CO");
  session.Type("F");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  std::string printed = session.PrinterOutput();
  std::regex moment("[0-9]{2}-[0-9]{2}-[0-9]{4} / [0-9]{2}:[0-9]{2}:[0-9]{2}");
  // The stream is compared from its very start, so the expected file also begins with the two test
  // lines. A moment printed in another form is not masked and fails the comparison.
  EXPECT_EQ(std::regex_replace(printed, moment, "MM-DD-YYYY / HH:MM:SS"), ExpectedReport());
  EXPECT_EQ(session.Stderr(), "");

  session.Type("8");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
}

}  // namespace
}  // namespace labels::e2e
