// The menu's mailing pieces in a real terminal: the screen makes the job labprint prints for
// the same run, byte for byte, and labpdf makes the envelopes of it with the barcode into
// the printer's pdf: folder; Escape out of every question makes nothing, not even the job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/files/record_counter.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

namespace fs = std::filesystem;

// Records 1 to 3 are SMITH, JONES and LEE. Their zip order would be JONES, LEE, SMITH, so a job
// made in the wrong order differs from one in record order.
std::string List() {
  std::string bytes;
  for (const testing::RecordTexts& texts : {
           testing::RecordTexts{.last = "SMITH",
          .first = "ANN",
          .address1 = "1 MAIN ST",
          .city_state = "SPRINGFIELD IL",
          .zip = "62704"},
           testing::RecordTexts{
               .last = "JONES", .first = "BOB", .address1 = "2 ELM ST", .city_state = "BRISTOL CT", .zip = "06010"},
           testing::RecordTexts{
               .last = "LEE", .first = "AMY", .address1 = "3 OAK AVE", .city_state = "DOVER DE", .zip = "19901"},
       })
    bytes += testing::MakeRecord(texts).bytes();
  return bytes;
}

class MailingScreenE2eTest : public ::testing::Test {
 protected:
  // The list, its counter and the settings must be in place before a test starts the programs. The
  // counter is one more than the three records of the list.
  MailingScreenE2eTest()
      : session(SessionOptions{.environment = {{"HOME", user.path()},
                                               {"XDG_STATE_HOME", user.path() + "/state"},
                                               {"LABELS_PRINTER", ""}}}) {
    session.WriteFile("B:LAB.001", List());
    session.WriteFile("B:001", EncodeCounterRecord(4));
    fs::create_directories(session.folder() + "/config/labels");
    WriteSettings("pdf:" + pages.path());
  }
  // Opening the file empties it, so every setting is written again each time and only the printer
  // differs between calls.
  void WriteSettings(const std::string& printer) {
    std::ofstream(session.folder() + "/config/labels/settings.conf")
        << "envelope = 10\nimb = 040,123456\nprinter = " << printer << "\n";
  }
  void Answer(std::string_view question, std::string_view answer) {
    ASSERT_TRUE(session.WaitForRow(23, question)) << question;
    session.Type(answer);
    session.Press("Enter");
  }

  // Both folders are declared before session because its environment is made from user.path().
  testing::TempDir user, pages;
  TmuxSession session;
};

TEST_F(MailingScreenE2eTest, EnvelopesWithTheBarcodeFromTheJobLabprintPrints) {
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("m");
  ASSERT_TRUE(session.WaitFor("THE LIST TO MAKE THE PIECES FROM"));
  session.Type("b");
  ASSERT_TRUE(session.WaitForRow(6, "E   ENVELOPES"));
  Answer("THE PIECES (THE LETTER)?", "e");
  Answer("IN ZIP ORDER Y OR N?", "n");
  // From record 2 to the end leaves JONES and LEE in the job and SMITH out.
  Answer("THE FIRST RECORD (ENTER ALONE FOR THE FIRST)?", "2");
  Answer("THE LAST RECORD (ENTER ALONE FOR THE END)?", "");
  Answer("WITH THE BARCODE Y OR N?", "y");
  Answer("V VIEW THEM, P PRINT THEM?", "p");
  std::string pdf = pages.path() + "/LAB001-ENVELOPES.PDF";
  ASSERT_TRUE(session.WaitFor("THE PIECES ARE"));
  // Rows 24 and 25 pasted into a shell are the command's words.
  std::ofstream(session.folder() + "/paste.sh") << "set -- " << session.Row(24) << "\n"
                                                << session.Row(25) << "\nprintf '%s\\n' \"$@\"\n";
  std::string words = session.folder() + "/words";
  // The exit status is that of the final printf alone. An error from an earlier line goes into the
  // words file through 2>&1 and fails the comparison below.
  ASSERT_EQ(std::system(("sh '" + session.folder() + "/paste.sh' >'" + words + "' 2>&1").c_str()), 0);
  EXPECT_EQ(testing::ReadTestData(words),
            "labpdf\n" + session.home() + "/MAILING.PRN\n--envelope\n10\n--imb\n040,123456\n--imb-serial\nnext\n-o\n" +
                pdf + "\n");
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_TRUE(fs::exists(pdf));
  std::string job = testing::ReadTestData(session.home() + "/MAILING.PRN");

  // labprint's job of the same run, into a file.
  WriteSettings(user.path() + "/labprint.prn");
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  // The definition, no alignment test, the list, not sorted by zip, first record 2, and Enter
  // alone for the end: the same range and order as the envelopes above. The keys are sent without
  // waiting for each question.
  for (const char* answer : {"LAB", "N", "LAB.001", "N", "2", ""}) {
    session.Type(answer);
    session.Press("Enter");
  }
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
  session.Type("N");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  // These two checks on the names keep a pair of equal but empty or wrongly ranged jobs from
  // passing the comparison.
  EXPECT_NE(job.find("JONES"), std::string::npos);
  EXPECT_EQ(job.find("SMITH"), std::string::npos);
  EXPECT_EQ(job, testing::ReadTestData(user.path() + "/labprint.prn"));
}

TEST_F(MailingScreenE2eTest, LettersOfATemplateOnePerRecordOfTheRange) {
  std::ofstream(user.path() + "/letter.md") << "Dear friend,\n\nThe office moves next week.\n";
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("m");
  ASSERT_TRUE(session.WaitFor("THE LIST TO MAKE THE PIECES FROM"));
  session.Type("b");
  Answer("THE PIECES (THE LETTER)?", "l");
  Answer("IN ZIP ORDER Y OR N?", "n");
  Answer("THE FIRST RECORD (ENTER ALONE FOR THE FIRST)?", "");
  // Enter alone and then 2 give records 1 and 2, so LEE, the third, must be missing from the job.
  Answer("THE LAST RECORD (ENTER ALONE FOR THE END)?", "2");
  // Letters are asked for a template at the point where envelopes are asked about the barcode.
  Answer("THE LETTER'S TEMPLATE (.md, ELSE PLAIN TEXT)?", user.path() + "/letter.md");
  Answer("V VIEW THEM, P PRINT THEM?", "v");
  ASSERT_TRUE(session.WaitFor("THE PIECES ARE"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  std::string pdf = testing::ReadTestData(pages.path() + "/LAB001-LETTERS.PDF");
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // file begins with %PDF.
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  std::string job = testing::ReadTestData(session.home() + "/MAILING.PRN");
  EXPECT_NE(job.find("JONES"), std::string::npos);
  EXPECT_EQ(job.find("LEE"), std::string::npos);
}

TEST_F(MailingScreenE2eTest, EscapeOutOfEveryQuestionMakesNothing) {
  const std::pair<std::string, std::string> questions[] = {
      {"m", "THE LIST TO MAKE THE PIECES FROM"},
      {"mb", "THE PIECES (THE LETTER)?"},
      {"mbe\r", "IN ZIP ORDER Y OR N?"},
      {"mbe\ry\r", "WHICH DRIVE HOLDS THE SORTED ZIP CODES"},
      {"mbe\rn\r", "THE FIRST RECORD"},
      {"mbe\rn\r\r", "THE LAST RECORD"},
      {"mbe\rn\r\r\r", "WITH THE BARCODE Y OR N?"},
      {"mbe\rn\r\r\ry\r", "V VIEW THEM, P PRINT THEM?"},
      {"mbl\rn\r\r\r", "THE LETTER'S TEMPLATE"},
  };
  ASSERT_TRUE(session.Start("labels"));
  // Each row starts from the menu. In "mbe\rn\r\r\ry\r" the keys are the mailing screen, list
  // LAB.001, envelopes, record order, Enter alone for the first and for the last record, and y for
  // the barcode. Answering y to zip order brings the question on the drive instead.
  for (const auto& [keys, question] : questions) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    for (char key : keys) {
      session.TypeKey(key);
    }
    ASSERT_TRUE(session.WaitFor(question));
    session.Press("Escape");
  }
  // The loop looks for the menu only before each row, so the Escape of the last row is checked
  // here.
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(fs::is_empty(pages.path()));
  // The last envelope row stops at the view or print question with all else answered, so the job
  // file must not be written before that answer.
  EXPECT_FALSE(fs::exists(session.home() + "/MAILING.PRN"));
}

}  // namespace
}  // namespace labels::e2e
