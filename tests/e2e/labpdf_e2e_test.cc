// The menu's view of the last print job, after a labprint job through the menu: with the
// spool folder and no desktop (the PDF made beside the job, its path on the screen), and
// with a pdf: printer on sheet labels and a desktop (the job's PDF handed to xdg-open).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/files/record_counter.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// An empty text means Enter alone.
void Answer(TmuxSession& session, std::string_view text) {
  if (!text.empty()) session.Type(text);
  session.Press("Enter");
}

// Three records that differ in the last name, which is what the test looks for in the PDF. The
// counter is 4, the next free record number.
void WriteList(TmuxSession& session) {
  std::string records;
  for (const char* last : {"ADAMS", "BAKER", "CLARK"}) {
    records +=
        testing::MakeRecord(
            {.last = last, .first = "JO", .address1 = "1 MAIN ST", .city_state = "SPRINGFIELD IL", .zip = "62704"})
            .bytes();
  }
  session.WriteFile("B:LAB.000", records);
  session.WriteFile("B:000", EncodeCounterRecord(4));
}

// Prints the list in record order from the menu and comes back to it.
void PrintLabels(TmuxSession& session) {
  // Choice 2 starts labprint. The N after LAB.000 says that the list is not sorted by zip, so no
  // question about the key file's drive follows and 1 is the next answer.
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  for (const char* answer : {"ABC", "N", "LAB.000", "N", "1", ""}) Answer(session, answer);
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
  Answer(session, "N");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
}

// Returns the paths in folder that end in end, in no set order, so the callers first check that
// there is exactly one. The error_code form makes a folder that does not exist yield an empty
// result instead of an exception.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& end) {
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().string().ends_with(end)) paths.push_back(entry.path().string());
  }
  return paths;
}

TEST(LabpdfE2eTest, WithoutADesktopTheMenuMakesThePdfBesideTheJobAndShowsItsPath) {
  // The three variables are emptied so that settings of the machine running the test, such as a
  // real desktop, cannot change the outcome. Jobs then go to the LPT1 folder under the home.
  TmuxSession session(
      SessionOptions{.environment = {{"LABELS_PRINTER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}});
  WriteList(session);
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(session.Row(11), "                7  V   VIEW THE LAST PRINT JOB");
  // Row 25 stays blank until there is a job; after printing, the same row names it.
  EXPECT_EQ(session.Row(25), "");
  // Viewing before printing must give a message and leave the menu usable, since the test goes on
  // from there.
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("NOTHING HAS BEEN PRINTED YET"));

  PrintLabels(session);
  std::vector<std::string> jobs = FilesEndingIn(session.home() + "/LPT1", ".PRN");
  // Exactly one job must be there, as jobs[0] stands for the last print job from here on.
  ASSERT_EQ(jobs.size(), 1u);
  std::string job_name = std::filesystem::path(jobs[0]).filename().string();
  // The name is known only after printing, so the wait looks for it at run time; the last argument
  // says what was awaited.
  EXPECT_TRUE(session.WaitUntil([&](const std::string& screen) { return screen.find(job_name) != std::string::npos; },
                                "the job's name on the menu"));
  // rfind with position 0 can match only at the start of the row, so this is a starts-with check.
  EXPECT_EQ(session.Row(25).rfind("LAST PRINT JOB: ", 0), 0u) << session.Row(25);

  session.Type("v");
  ASSERT_TRUE(session.WaitFor("THE LAST JOB AS A PDF:"));
  // Takes off the four characters of .PRN: the PDF has the job's own path with another ending.
  std::string pdf = jobs[0].substr(0, jobs[0].size() - 4) + ".PDF";
  std::string pdf_name = std::filesystem::path(pdf).filename().string();
  // Column 17 as every message, or further left so that a long path ends on its row.
  size_t column = std::max<size_t>(1, std::min<size_t>(17, 81 - std::min<size_t>(pdf.size(), 80)));
  // A 40-character path starts in column 17. One of 70 starts in column 81 - 70 = 11, after 10
  // blanks, and so ends in column 80; from 80 characters on it starts in column 1.
  EXPECT_TRUE(session.WaitForRow(24, std::string(column - 1, ' ') + pdf));
  std::vector<testing::PdfWord> words = testing::PdfWords(pdf);
  std::string text;
  // The words are joined with blanks so that each name can be searched for wherever it stands on
  // the page.
  for (const testing::PdfWord& word : words) text += word.text + " ";
  for (const char* name : {"ADAMS", "BAKER", "CLARK"}) EXPECT_NE(text.find(name), std::string::npos) << text;

  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
  EXPECT_EQ(session.Stderr(), "");
}

TEST(LabpdfE2eTest, WithAPdfPrinterAndADesktopTheJobsPdfIsOpened) {
  testing::TempDir tools;
  std::string opened = tools.path() + "/opened";
  // The script writes to a .part file and renames it, so once the file exists it is complete; the
  // polling loop further down relies on this.
  std::ofstream(tools.path() + "/xdg-open")
      << "#!/bin/sh\nprintf '%s' \"$1\" >" << opened << ".part && mv " << opened << ".part " << opened << "\n";
  // Without the execute bit the script would not be run from PATH.
  chmod((tools.path() + "/xdg-open").c_str(), 0755);
  std::string folder = tools.path() + "/pdfs";
  // The tools folder comes first in PATH, so the script is found before a real xdg-open. DISPLAY
  // just has to be non-empty to stand for a desktop. The skip of 2 leaves two cells free, which
  // puts the first label in the third.
  TmuxSession session(SessionOptions{.environment = {{"LABELS_PRINTER", "pdf:" + folder},
                                                     {"LABELS_SHEET", "avery 5160"},
                                                     {"LABELS_TEMPLATES", tools.path()},  // built-in sheets
                                                     {"LABELS_SHEET_SKIP", "2"},
                                                     {"DISPLAY", ":9"},
                                                     {"PATH", tools.path() + ":/usr/bin:/bin"}}});
  WriteList(session);
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  PrintLabels(session);
  std::vector<std::string> jobs = FilesEndingIn(folder, ".PDF");
  ASSERT_EQ(jobs.size(), 1u);
  std::string job_name = std::filesystem::path(jobs[0]).filename().string();
  EXPECT_TRUE(session.WaitUntil([&](const std::string& screen) { return screen.find(job_name) != std::string::npos; },
                                "the job's name on the menu"));

  session.Type("7");
  ASSERT_TRUE(session.WaitFor("OPENED THE LAST JOB AS A PDF:"));
  EXPECT_TRUE(session.WaitFor(job_name));
  // The message may appear before the script has finished, so this polls 500 times at 10 ms, about
  // 5 seconds at most.
  for (int tries = 0; tries < 500 && !std::filesystem::exists(opened); ++tries) usleep(10000);
  // printf '%s' adds no line end, so the file must equal the path exactly.
  EXPECT_EQ(testing::ReadWhole(opened), jobs[0]);
  // The labels on the sheet: three, from the third cell on (x of that cell 5.6875 in).
  std::vector<testing::PdfWord> words = testing::PdfWords(jobs[0]);
  // Stops here when no words were found, as words[0] is read next.
  ASSERT_FALSE(words.empty());
  // PDF lengths are in points, 72 to the inch: 5.6875 * 72 = 409.5. The limit for y, 108 points,
  // is 1.5 inches and keeps the label in the first row of cells.
  EXPECT_GT(words[0].x_min, 409.5);
  EXPECT_LT(words[0].y_min, 108);
  EXPECT_EQ(testing::PdfPages(jobs[0]), 1);

  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Exit().status, 0);
  EXPECT_EQ(session.Stderr(), "");
}

}  // namespace
}  // namespace labels::e2e
