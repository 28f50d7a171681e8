// Keys as a terminal sends them, in the programs that read them: Alt with a key comes as ESC
// and the key in one write and is ignored where no key of that name acts (Alt-Enter is not
// Enter, Alt-Tab is not Tab); Escape typed and then a letter, however soon, keeps the letter.
// A note on labentry's row 24 goes at the next key; letters the code page lacks are typed at
// every prompt as their transliteration.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/jobs/report_lines.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

using namespace std::chrono_literals;
using testing::Blanks;

constexpr const char* kLastNameRow = "        LAST NAME  ";

::testing::AssertionResult StartOnEmptyList(TmuxSession& session) {
  session.WriteFile("B:LAB.003", "");
  if (!session.Start("labentry", {"B:LAB.003", "LABELS"})) return ::testing::AssertionFailure() << "no labentry";
  return session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0");
}

// Each key between two letters of the last name: the second letter lands beside the first
// only when the key did nothing and took nothing with it.
TEST(TypedKeysE2eTest, AltKeysAreIgnoredInAFieldAndEscapeThenALetterKeepsTheLetter) {
  struct Case {
    const char* what;
    std::function<void(TmuxSession&)> send;
  } cases[] = {
      {"Alt-a", [](TmuxSession& session) { session.Press("M-a"); }},
      {"Alt-Enter", [](TmuxSession& session) { session.Press("M-Enter"); }},
      {"Alt-Tab", [](TmuxSession& session) { session.Press("M-Tab"); }},
      {"Escape, 20 ms, a letter",
       [](TmuxSession& session) {
         session.Press("Escape");
         std::this_thread::sleep_for(20ms);
       }},
      {"Escape, 100 ms, a letter",
       [](TmuxSession& session) {
         session.Press("Escape");
         std::this_thread::sleep_for(100ms);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxSession session;
    ASSERT_TRUE(StartOnEmptyList(session));
    session.Type("A");
    ASSERT_TRUE(session.WaitFor("NUMBER     1"));
    session.Type("S");
    ASSERT_TRUE(session.WaitForRow(6, std::string(kLastNameRow) + "S"));
    c.send(session);
    session.Type("M");
    session.Press("Enter");
    for (int i = 0; i < 5; ++i) session.Press("Tab");
    ASSERT_TRUE(session.WaitFor("STATUS ADDED"));
    EXPECT_EQ(session.Row(6), std::string(kLastNameRow) + "SM*");
    EXPECT_EQ(session.ReadFile("B:LAB.003").substr(0, 14), " SM*          ");
  }
}

// The record-number entry of a Fetch ignores Alt keys too: they are not its Enter, nor
// characters of the number.
TEST(TypedKeysE2eTest, AltKeysAreIgnoredInTheNumberOfAFetch) {
  TmuxSession session;
  session.WriteFile("B:LAB.003", std::string(testing::MakeRecord({.last = "ONE"}).bytes()));
  session.WriteFile("B:003", EncodeCounterRecord(2));
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.003", "LABELS"}));
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    1"));
  session.Type("F");
  session.Press("M-Enter");
  session.Press("M-Tab");
  session.Press("M-1");
  session.Type("1");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("STATUS ACTIVE"));
  EXPECT_EQ(session.Row(6).substr(0, 23), std::string(kLastNameRow) + "ONE*");
}

TEST(TypedKeysE2eTest, ANoteOnRow24GoesAtTheNextKey) {
  TmuxSession session;
  // A counter behind its file: labentry mends it and says so on row 24.
  session.WriteFile("B:LAB.003", std::string(testing::MakeRecord({.last = "ONE"}).bytes()));
  session.WriteFile("B:003", EncodeCounterRecord(1));
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.003", "LABELS"}));
  ASSERT_TRUE(session.WaitFor("COUNTER WAS 1, FILE HOLDS 1 RECORDS"));
  session.Type("A");
  ASSERT_TRUE(session.WaitForRow(24, ""));

  session.Type("S");
  session.Type("ø");
  ASSERT_TRUE(session.WaitFor("U+00F8 IS NOT IN THE PC CHARACTER SET: STORED AS o"));
  session.Type("REN");  // the first key takes the note away and lands where the cursor was
  ASSERT_TRUE(session.WaitForRow(24, ""));
  ASSERT_TRUE(session.WaitForRow(6, std::string(kLastNameRow) + "SoREN"));
  EXPECT_EQ(session.CursorRow(), 6);
  EXPECT_EQ(session.CursorColumn(), 25);
}

// One record, counted, so that a report or a print run has something to print.
void WriteOneRecordList(TmuxSession& session) {
  session.WriteFile("B:LAB.000", std::string(testing::MakeRecord({.last = "ONE", .zip = "10001"}).bytes()));
  session.WriteFile("B:000", EncodeCounterRecord(2));
}

TEST(TypedKeysE2eTest, PromptsTakeLettersTheCodePageLacksAsTheirTransliteration) {
  {
    TmuxSession session;
    WriteOneRecordList(session);
    ASSERT_TRUE(session.Start("labprint"));
    ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
    session.Type("ØAB");  // Ø, which the code page lacks, is O: three characters
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("DO YOU WANT TO ALIGN THE LABELS Y OR N"));
    EXPECT_NE(session.Screen().find("DEFINITION OAB"), std::string::npos) << session.Screen();
  }
  {
    TmuxSession session;
    WriteOneRecordList(session);
    ASSERT_TRUE(session.Start("labreport"));
    ASSERT_TRUE(session.WaitFor("IS THE FIRST LINE CORRECT Y OR N"));
    session.Type("Y");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("ENTER THE COMPANY NAME"));
    session.Type("ÆØÅ CLUB");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT"));
    session.Type("LAB.000");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("DO YOU WANT FULL REPORT OR SUMMARY"));
    session.Type("S");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));  // the menu, after the report
    // Æ and Å as the code page has them, Ø as O, centred as the eight characters they are.
    EXPECT_NE(session.PrinterOutput().find(TitleLine("\x92O\x8f CLUB")), std::string::npos)
        << ::testing::PrintToString(session.PrinterOutput().substr(0, 200));
  }
}

}  // namespace
}  // namespace labels::e2e
