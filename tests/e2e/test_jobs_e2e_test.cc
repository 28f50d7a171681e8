// A test print is a job of its own, ended before its question, so that the operator sees it
// while the question waits: labreport's test line in the spool folder and as a PDF of a
// pdf: printer. Through a labpdf pipe, which goes to paper on sheets, labprint's alignment
// rows are never sent; the labels are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "testing/faulty_drives.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

// The files of a folder whose names begin with prefix, sorted.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void WriteOneRecordList(TmuxSession& session) {
  session.WriteFile("B:LAB.000", std::string(testing::MakeRecord({.last = "ONE", .zip = "10001"}).bytes()));
  session.WriteFile("B:000", EncodeCounterRecord(2));
}

TEST(TestJobsE2eTest, LabreportsTestLineIsAJobOfItsOwnWhileTheQuestionWaits) {
  testing::TempDir pdfs;
  struct Case {
    const char* printer;  // LABELS_PRINTER; empty: the spool folder of the home
    std::string folder;   // where the jobs go; empty: the spool folder
    const char* job;      // how a job's file name begins there
  } cases[] = {
      {"", "", "JOB-"},
      {"pdf:", pdfs.path(), "JOB-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LABELS_PRINTER=") + c.printer + c.folder);
    TmuxSession session({.environment = {{"LABELS_PRINTER", c.printer + c.folder}}});
    const std::string folder = c.folder.empty() ? session.home() + "/LPT1" : c.folder;
    WriteOneRecordList(session);
    ASSERT_TRUE(session.Start("labreport"));
    ASSERT_TRUE(session.WaitFor("IS THE FIRST LINE CORRECT Y OR N"));
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) { return FilesStartingWith(folder, c.job).size() == 1; },
                                  "the test line's job"));
    std::vector<std::string> jobs = FilesStartingWith(folder, c.job);
    if (c.folder.empty()) {
      EXPECT_EQ(testing::ReadHostFile(jobs[0]), "THIS IS THE FIRST LINE\r\n");
    } else {
      EXPECT_EQ(testing::ReadHostFile(jobs[0]).substr(0, 5), "%PDF-");
    }
    EXPECT_EQ(FilesStartingWith(folder, ".~").size(), 0u) << "a job still held back";

    session.Type("N");  // printed again, as a job of its own again
    session.Press("Enter");
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) { return FilesStartingWith(folder, c.job).size() == 2; },
                                  "the second test line's job"));
    session.Type("Y");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("ENTER THE COMPANY NAME"));
    session.Type("ACME");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT"));
    session.Type("LAB.000");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("DO YOU WANT FULL REPORT OR SUMMARY"));
    session.Type("F");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));  // the menu, after the report
    jobs = FilesStartingWith(folder, c.job);
    ASSERT_EQ(jobs.size(), 3u);
    if (c.folder.empty()) {
      EXPECT_EQ(testing::ReadHostFile(jobs[2]).substr(0, 1), "\f");  // the report alone
    }
    EXPECT_EQ(session.Stderr(), "");
  }
}

TEST(TestJobsE2eTest, ThroughALabpdfPipeTheAlignmentRowsAreNotSent) {
  testing::TempDir pdfs;
  const char* path = std::getenv("PATH");
  TmuxSession session({.environment = {{"LABELS_PRINTER", "|labpdf -o " + pdfs.path() + "/job-$$.pdf"},
                                       {"PATH", ProgramFolder() + ":" + (path ? path : "/usr/bin:/bin")}}});
  WriteOneRecordList(session);
  ASSERT_TRUE(session.Start("labprint"));
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  session.Type("ABC");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO ALIGN THE LABELS Y OR N"));
  session.Type("Y");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ARE THE LABELS ALIGNED Y OR N"));
  session.Type("Y");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ENTER LABEL FILE TO PRINT"));
  session.Type("LAB.000");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ARE THE LABELS SORTED BY ZIP Y OR N"));
  session.Type("N");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ENTER THE STARTING LABEL NUMBER"));
  session.Type("1");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ENTER THE LAST LABEL TO PRINT"));
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
  std::vector<std::string> made = FilesStartingWith(pdfs.path(), "job-");
  ASSERT_EQ(made.size(), 1u) << "PDFs made: the labels only";
  EXPECT_EQ(testing::ReadHostFile(made[0]).substr(0, 5), "%PDF-");
  EXPECT_EQ(session.Stderr(), "");
}

}  // namespace
}  // namespace labels::e2e
