// The menu's duplicates and standardize screens in a real terminal, on the real lablist:
// the operator's marks decide which records of a group are deleted, households are shown and
// never deleted, the standard forms are applied all at once; nothing is written before the
// last yes, so Escape at any question, TERM or a closed terminal before it leave the list as
// it was.
#include <gtest/gtest.h>
#include <signal.h>

#include "core/files/label_record.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// Five records in two households: 1, 3 and 4 are the same person at 1 Main St written three ways,
// while 2 and 5 share an address but not a first name. So the search for persons finds one group
// and the search for households two. The tests rely on this order for their record numbers and
// offsets.
std::string List() {
  std::string bytes;
  for (const testing::RecordTexts& texts : {
           testing::RecordTexts{.last = "SMITH",
          .first = "ANN",
          .address1 = "1 MAIN ST",
          .city_state = "SPRINGFIELD IL",
          .zip = "62704"},
           testing::RecordTexts{
               .last = "JONES", .first = "BOB", .address1 = "2 ELM STREET", .city_state = "BRISTOL CT", .zip = "06010"},
           testing::RecordTexts{.last = "SMITH",
           .first = "ANN",
           .address1 = "1 MAIN STREET",
           .city_state = "SPRINGFIELD IL",
           .zip = "62704"},
           testing::RecordTexts{
               .last = "SMITH", .first = "A", .address1 = "1 Main St.", .city_state = "SPRINGFIELD IL", .zip = "62704"},
           testing::RecordTexts{
               .last = "JONES", .first = "AMY", .address1 = "2 ELM ST", .city_state = "BRISTOL CT", .zip = "06010"},
       })
    bytes += testing::MakeRecord(texts).bytes();
  return bytes;
}

// The counter holds the number the next record will get, low byte first: 6 after five records. The
// explicit length 2 keeps the zero byte, at which a plain literal would end.
void WriteList(TmuxSession& session) {
  session.WriteFile("B:LAB.001", List());
  session.WriteFile("B:001", std::string("\x06\x00", 2));
}

// Each key waits for the screen that asks for it, so none reaches an earlier screen. The function
// returns void because the ASSERT macros need that; a failed one leaves only this function.
void StartAt(TmuxSession& session, std::string_view menu_letter) {
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type(menu_letter);
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF YOUR CHOICE"));
  session.Type("b");
}

// An empty answer sends Enter alone, which takes the question's default.
void Answer(TmuxSession& session, std::string_view question, std::string_view answer) {
  ASSERT_TRUE(session.WaitForRow(23, question)) << question;
  session.Type(answer);
  session.Press("Enter");
}

// Stops with the question unanswered, so the caller decides between yes, a signal and a closed
// terminal. By then record 3 alone is marked for deletion.
void ReachTheDeleteQuestion(TmuxSession& session) {
  StartAt(session, "d");
  Answer(session, "D THE SAME PERSON TWICE, H EVERY HOUSEHOLD (ENTER ALONE FOR D)?", "");
  ASSERT_TRUE(session.WaitFor("GROUP 1 OF 1 IN B:LAB.001"));
  EXPECT_EQ(session.Row(25), "lablist duplicates B:LAB.001");
  EXPECT_EQ(session.Row(5), "A  RECORD 1               B  RECORD 3               C  RECORD 4");
  EXPECT_EQ(session.Row(9), "1 MAIN ST                 1 MAIN STREET             1 Main St.");
  session.Type("c");  // record 4 kept too
  // Each mark stands under its record's heading in columns 26 wide: KEEP and 22 blanks, DELETE and
  // 20 blanks. Waiting for the row shows that the key has taken effect before Enter accepts the
  // marks.
  ASSERT_TRUE(
      session.WaitForRow(14, std::string("KEEP") + std::string(22, ' ') + "DELETE" + std::string(20, ' ') + "KEEP"));
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForRow(23, "DELETE 1 RECORD Y OR N?"));
}

// Each test gets a fresh session, with the list and its counter written before any program starts.
class CleanupScreensE2eTest : public ::testing::Test {
 protected:
  CleanupScreensE2eTest() { WriteList(session); }

  TmuxSession session;
};

TEST_F(CleanupScreensE2eTest, TheRecordsMarkedDeleteAreDeletedAfterTheLastYes) {
  ReachTheDeleteQuestion(session);
  EXPECT_EQ(session.Row(25), "lablist duplicates B:LAB.001 --delete --keep-records 1,4");
  // Choosing the marks has written nothing yet; the list must still match byte for byte.
  EXPECT_EQ(session.ReadFile("B:LAB.001"), List());
  session.Type("y");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("marked 1 record deleted: 3"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  std::string list = session.ReadFile("B:LAB.001");
  std::string expected = List();
  // Records count from 1, so record 3 starts at 2 * kRecordLength. Its first byte is the status,
  // the one byte of the list that a deletion changes.
  expected[2 * kRecordLength] = kDeleted;
  EXPECT_EQ(list, expected);
  EXPECT_EQ(session.ReadFile("B:LAB001.BAK"), List());

  session.Type("d");  // households: shown, never deleted
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF YOUR CHOICE"));
  session.Type("b");
  Answer(session, "D THE SAME PERSON TWICE, H EVERY HOUSEHOLD (ENTER ALONE FOR D)?", "h");
  ASSERT_TRUE(session.WaitFor("HOUSEHOLD 1 OF 2 IN B:LAB.001"));
  EXPECT_EQ(session.Row(25), "lablist duplicates B:LAB.001 --households");  // what found them
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("HOUSEHOLD 2 OF 2 IN B:LAB.001"));
  EXPECT_EQ(session.Row(5).substr(0, 40), "A  RECORD 2               B  RECORD 5");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  // Compared with the list after the first deletion, not with List(), since record 3 stays
  // deleted.
  EXPECT_EQ(session.ReadFile("B:LAB.001"), expected);
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
}

TEST_F(CleanupScreensE2eTest, StandardizeShowsEachChangeAndAppliesAllOnYes) {
  session.WriteFile("B:LAB001.BAK", "AN OLDER BACKUP");  // so the backup is the next free pair
  StartAt(session, "a");
  ASSERT_TRUE(session.WaitFor("00002  address 1  \"2 ELM STREET\" -> \"2 ELM ST\""));
  EXPECT_EQ(session.Row(25), "lablist standardize B:LAB.001");
  session.Type(" ");
  // Row 22 is read without a wait of its own, so the question below it must be on the screen
  // first.
  ASSERT_TRUE(session.WaitForRow(23, "APPLY ALL OF THEM Y OR N?"));
  EXPECT_EQ(session.Row(22), "IT COPIES THE LIST TO B:LAB001.B01 AND ITS COUNTER TO B:001.B01 FIRST");
  Answer(session, "APPLY ALL OF THEM Y OR N?", "y");
  ASSERT_TRUE(session.WaitFor("PRESS ANY KEY TO GO ON"));
  EXPECT_NE(session.Screen().find("B:LAB.001: copied to B:LAB001.B01 and B:001.B01\n"), std::string::npos)
      << session.Screen();
  EXPECT_EQ(session.Row(25), "lablist standardize B:LAB.001 --apply");
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  std::string list = session.ReadFile("B:LAB.001");
  // Address 1 starts 41 bytes into the record, here the second one. The nine characters are the
  // eight of the new form and the asterisk that ends the text.
  EXPECT_EQ(list.substr(kRecordLength + 41, 9), "2 ELM ST*");
  EXPECT_TRUE(session.Exists("B:LAB001.B01"));
  EXPECT_EQ(session.ReadFile("B:LAB001.BAK"), "AN OLDER BACKUP");
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
}

// Four runs, each way of stopping on each screen, each with a session and files of its own.
TEST(CleanupScreensE2eSignalsTest, TermOrAClosedTerminalAtTheLastQuestionLeavesTheListAsItWas) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed terminal" : "TERM");
    for (bool standardize : {false, true}) {
      SCOPED_TRACE(standardize ? "standardize" : "duplicates");
      TmuxSession session;
      WriteList(session);
      if (standardize) {
        StartAt(session, "a");
        ASSERT_TRUE(session.WaitFor("PRESS ANY KEY TO GO ON"));
        session.Type(" ");
        ASSERT_TRUE(session.WaitForRow(23, "APPLY ALL OF THEM Y OR N?"));
      } else {
        ReachTheDeleteQuestion(session);
      }
      session.Type("y");  // not yet ended by Enter
      // The echoed letter proves that the program has read the key before it is stopped; otherwise
      // the run might not test a half-given yes.
      ASSERT_TRUE(session.WaitFor("OR N? y"));
      std::map<std::string, std::string> before = session.HomeFiles();
      if (close) {
        session.ClosePane();
      } else {
        session.Signal(SIGTERM);
        ASSERT_TRUE(session.WaitForExit());
        EXPECT_EQ(session.Exit().status, 90);
      }
      EXPECT_EQ(session.HomeFiles(), before);
      // The snapshot was taken only at the last question, so it could not show an earlier write;
      // these two checks compare with the starting state instead.
      EXPECT_EQ(session.ReadFile("B:LAB.001"), List());
      EXPECT_FALSE(session.Exists("B:LAB001.BAK"));
    }
  }
}

TEST_F(CleanupScreensE2eTest, EscapeOutOfEveryQuestionWritesNothing) {
  // Keys typed from the menu, and the question they should lead to. In "db\r\r" the first Enter
  // takes the default search and the second the default marks, which keep record 1 and delete 3
  // and 4, hence 2 records.
  const std::pair<std::string, std::string> questions[] = {
      {"d", "THE LIST TO LOOK FOR DUPLICATES IN"},
      {"db", "D THE SAME PERSON TWICE"},
      {"db\r", "GROUP 1 OF 1"},
      {"db\r\r", "DELETE 2 RECORDS Y OR N?"},
      {"a", "THE LIST TO STANDARDIZE"},
      {"ab ", "APPLY ALL OF THEM Y OR N?"},
  };
  ASSERT_TRUE(session.Start("labels"));
  std::map<std::string, std::string> before = session.HomeFiles();
  for (const auto& [keys, question] : questions) {
    SCOPED_TRACE(keys);
    // From the second round on, this also checks that Escape led back to the menu.
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    for (char key : keys) {
      session.TypeKey(key);
      // These keys can set the program to work on the list; the next key waits until the notice is
      // gone.
      if (key == ' ' || key == '\r' || key == 'b') {
        ASSERT_TRUE(session.WaitForGone("WORKING ..."));
      }
    }
    ASSERT_TRUE(session.WaitFor(question));
    session.Press("Escape");
  }
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  // One comparison at the end covers all the rounds, as they share a session and its files.
  EXPECT_EQ(session.HomeFiles(), before);
}

}  // namespace
}  // namespace labels::e2e
