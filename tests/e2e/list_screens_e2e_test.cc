// The menu's import, export and check screens in a real terminal, on the real lablist: a
// file of the home imported into a new list after its dry run, the list exported and read
// back, a torn list checked and repaired; Escape out of every question leaves every file as
// it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/host_files.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

namespace fs = std::filesystem;

// The second address is empty in both contacts, and the second zip begins with a zero.
constexpr char kContacts[] =
    "last_name,first_name,address_1,address_2,city_state,zip\n"
    "SMITH,ANN,1 MAIN ST,,SPRINGFIELD IL,62704\n"
    "JONES,BOB,2 ELM ST,,BRISTOL CT,06010\n";

class ListScreensE2eTest : public ::testing::Test {
 protected:
  // HOME is the user's own folder, separate from session.home(), where the suite keeps its drives.
  // The contacts file is written before any program starts, so the first listing of files has it.
  ListScreensE2eTest() : session(SessionOptions{.environment = {{"HOME", user.path()}}}) {
    std::ofstream(user.path() + "/contacts.csv") << kContacts;
  }

  void Choose(std::string_view menu_letter) {
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    session.Type(menu_letter);
  }
  // An empty answer sends Enter alone, which takes the default that the question offers.
  void Answer(std::string_view question, std::string_view answer) {
    ASSERT_TRUE(session.WaitForRow(23, question)) << question;
    session.Type(answer);
    session.Press("Enter");
  }

  // Must stay declared before session: members are built in this order, and the session's
  // environment is made from user.path().
  testing::TempDir user;
  TmuxSession session;
};

TEST_F(ListScreensE2eTest, ImportExportAndCheckFromTheMenu) {
  ASSERT_TRUE(session.Start("labels"));
  Choose("i");
  ASSERT_TRUE(session.WaitForRow(5, "A   " + user.path() + "/contacts.csv"));
  session.Type("a");
  ASSERT_TRUE(session.WaitFor("THE LIST TO ADD THEM TO"));
  // The letter b stands for LAB.001 in the choice of lists, here and in the export and the check
  // below.
  session.Type("b");
  Answer("THE ADDRESS TO TAKE: H HOME, W WORK, F THE FIRST (ENTER ALONE FOR HOME)?", "");
  Answer("SKIP CONTACTS WITH NO ADDRESS Y OR N?", "n");
  Answer("SKIP CONTACTS ALREADY IN THE LIST Y OR N?", "n");
  ASSERT_TRUE(session.WaitForRow(3, "would add 2 records to B:LAB.001 as records 1 to 2"));
  EXPECT_EQ(session.Row(25), "lablist import " + user.path() + "/contacts.csv B:LAB.001 --dry-run");
  // The dry run has already reported records 1 to 2, yet the list must not exist until the import
  // is confirmed.
  EXPECT_FALSE(session.Exists("B:LAB.001"));
  session.Type(" ");
  Answer("IMPORT THEM Y OR N?", "y");
  ASSERT_TRUE(session.WaitForRow(3, "added 2 records to B:LAB.001 as records 1 to 2"));
  session.Type(" ");
  // A record takes 169 bytes, so two make 338.
  EXPECT_EQ(session.ReadFile("B:LAB.001").size(), 2u * 169);

  Choose("o");
  ASSERT_TRUE(session.WaitFor("THE LIST TO EXPORT"));
  session.Type("b");
  Answer("THE FORMAT: C CSV, X EXCEL WORKBOOK, V VCARD?", "c");
  Answer("DELETED RECORDS TOO Y OR N?", "n");
  Answer("THE FILE (ENTER ALONE FOR " + user.path() + "/LAB.001.csv)?", "");
  ASSERT_TRUE(session.WaitFor("PRESS ANY KEY TO GO ON"));
  EXPECT_EQ(session.Row(3), "exported 2 records of B:LAB.001 to " + user.path() + "/LAB.001.csv as CSV");
  EXPECT_EQ(session.Row(25), "lablist export B:LAB.001 " + user.path() + "/LAB.001.csv");
  session.Type(" ");
  std::string exported = testing::ReadTestData(user.path() + "/LAB.001.csv");
  EXPECT_NE(exported.find("SMITH,ANN,1 MAIN ST"), std::string::npos) << exported;

  // Leaves 340 bytes, two whole records and 2 bytes over. The unnamed stream closes at the end of
  // the statement, so the bytes are in the file before the check runs.
  std::ofstream(session.HostPath("B:LAB.001"), std::ios::app) << "xx";
  Choose("c");
  ASSERT_TRUE(session.WaitFor("THE LIST TO CHECK"));
  session.Type("b");
  ASSERT_TRUE(session.WaitFor("fault: the file ends in 2 bytes of a torn record after record 2"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitForRow(23, "REPAIR Y OR N?"));
  EXPECT_EQ(session.Row(22), "A REPAIR COPIES THE LIST TO B:LAB001.BAK AND ITS COUNTER TO B:001.BAK FIRST");
  Answer("REPAIR Y OR N?", "y");
  ASSERT_TRUE(session.WaitFor("B:LAB.001: copied to B:LAB001.BAK and B:001.BAK"));
  EXPECT_EQ(session.Row(25), "lablist check B:LAB.001 --repair");
  session.Type(" ");
  Choose("x");
  ASSERT_TRUE(session.WaitForExit());
  // The repair has cut the two extra bytes off, back to 338, and kept both records.
  EXPECT_EQ(session.ReadFile("B:LAB.001").size(), 2u * 169);
  EXPECT_TRUE(session.Exists("B:LAB001.BAK"));
}

TEST_F(ListScreensE2eTest, TheFilesToImportAreThoseOfTheSuitesHomeTheHomeItsDownloadsAndTheDrives) {
  fs::create_directories(user.path() + "/Downloads");
  fs::create_directories(session.home() + "/B");
  // Each file holds just an "x", so a file is listed without having valid contents. The .txt file
  // is the one that must not appear.
  for (const std::string& file : {session.home() + "/office.xlsx", user.path() + "/Downloads/book.vcf",
                                  session.home() + "/B/stick.ods", session.home() + "/notes.txt"}) {
    std::ofstream(file) << "x";
  }
  ASSERT_TRUE(session.Start("labels"));
  Choose("i");
  ASSERT_TRUE(session.WaitFor("THE FILE TO IMPORT"));
  std::vector<std::string> listed;
  // The entry for typing a path ends the listing, so the rows from 5 up to it are the files found.
  // The assertion inside stops the loop at row 20 if that entry never shows.
  for (int row = 5; !session.Row(row).ends_with("(TYPE THE FILE'S PATH)"); ++row) {
    ASSERT_LT(row, 20) << session.Screen();
    // Cuts the letter and its three blanks: "A   /x/book.vcf" gives "/x/book.vcf".
    listed.push_back(session.Row(row).substr(4));
  }
  std::vector<std::string> wanted = {session.home() + "/B/stick.ods", session.home() + "/office.xlsx",
                                     user.path() + "/Downloads/book.vcf", user.path() + "/contacts.csv"};
  // The listing is ordered by full path. The temporary folders have names known only at run time,
  // so the order is worked out here.
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(listed, wanted);
  session.Press("Escape");
  Choose("x");
  ASSERT_TRUE(session.WaitForExit());
}

TEST_F(ListScreensE2eTest, EscapeOutOfEveryQuestionGoesBackAndWritesNothing) {
  // One blank record of 169 bytes and a torn end of 2. Without the torn end the check would have
  // no repair to offer, and the keys "cc " would not reach their question.
  session.WriteFile("B:LAB.002", std::string(169, ' ') + "xx");
  // The keys that reach each question from the menu, and the question.
  const std::pair<std::string, std::string> questions[] = {
      {"i", "PRESS THE LETTER OF YOUR CHOICE, OR ESC TO GO BACK"},
      {"ia", "THE LIST TO ADD THEM TO"},
      {"iab", "THE ADDRESS TO TAKE"},
      {"iab\r", "SKIP CONTACTS WITH NO ADDRESS Y OR N?"},
      {"iab\rn\r", "SKIP CONTACTS ALREADY IN THE LIST Y OR N?"},
      {"iab\rn\rn\r ", "IMPORT THEM Y OR N?"},
      {"ib", "THE FILE TO IMPORT?"},
      {"o", "THE LIST TO EXPORT"},
      {"oc", "THE FORMAT: C CSV"},
      {"occ\r", "DELETED RECORDS TOO Y OR N?"},
      {"occ\rn\r", "THE FILE (ENTER ALONE FOR"},
      {"c", "THE LIST TO CHECK"},
      {"cc ", "REPAIR Y OR N?"},
  };
  ASSERT_TRUE(session.Start("labels"));
  // Taken after the start, so files that the start itself may write do not count as a change.
  std::map<std::string, std::string> before = session.HomeFiles();
  // Each row starts again from the menu. For example "iab\rn\r" is import, first file, list
  // LAB.001, Enter alone for the home address, then n and Enter, which leads to the question on
  // contacts already in the list.
  for (const auto& [keys, question] : questions) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    for (char key : keys) {
      session.TypeKey(key);
      // Enter and the space bar can set lablist to work, so the next key waits until the working
      // message has gone.
      if (key == ' ' || key == '\r') {
        ASSERT_TRUE(session.WaitForGone("WORKING ..."));
      }
    }
    ASSERT_TRUE(session.WaitFor(question));
    session.Press("Escape");
  }
  // Choose waits for the menu first, which also proves that the last Escape led back to it.
  Choose("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.HomeFiles(), before);
  EXPECT_EQ(fs::directory_iterator(user.path())->path().filename(), "contacts.csv");
}

}  // namespace
}  // namespace labels::e2e
