// HostPrintJobs on this machine, with the labpdf built beside this test and no desktop.
#include "labels/host_print_jobs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "testing/faulty_drives.h"

namespace labels {
namespace {

struct HostPrintJobsTest : ::testing::Test {
  HostPrintJobsTest() {
    setenv("LABELS_HOME", dir.path().c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("LABELS_SHEET");
  }
  ~HostPrintJobsTest() override {
    unsetenv("LABELS_HOME");
    unsetenv("LABELS_PRINTER");
  }
  void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
  }

  testing::TempDir dir;
  HostPrintJobs jobs;
};

TEST_F(HostPrintJobsTest, TheNewestSpoolJobIsShownAsAPdfBesideIt) {
  unsetenv("LABELS_PRINTER");
  EXPECT_EQ(jobs.LastJob(), "");
  EXPECT_EQ(jobs.ViewLastJob().outcome, JobView::Outcome::kNoJob);
  std::string spool = dir.path() + "/LPT1";
  mkdir(spool.c_str(), 0777);
  // The newest by time, whatever the names say (another program's jobs have other numbers).
  Write(spool + "/JOB-20261224-101500-7-1.PRN", "NEW JOB\r\n");
  Write(spool + "/JOB-20261224-101500-9-1.PRN", "OLD JOB\r\n");
  Write(spool + "/JOB-20261224-101500-9-2.PRN", "");  // a job still empty is no job yet
  Write(spool + "/NOTES.TXT", "not a job");
  timespec older[2] = {{1000, 0}, {1000, 0}};
  utimensat(AT_FDCWD, (spool + "/JOB-20261224-101500-9-1.PRN").c_str(), older, 0);
  EXPECT_EQ(jobs.LastJob(), spool + "/JOB-20261224-101500-7-1.PRN");
  JobView view = jobs.ViewLastJob();
  EXPECT_EQ(view.outcome, JobView::Outcome::kShown);
  EXPECT_EQ(view.what, spool + "/JOB-20261224-101500-7-1.PDF");
  EXPECT_TRUE(Exists(view.what));
}

TEST_F(HostPrintJobsTest, AFileOfJobsAndACommand) {
  std::string file = dir.path() + "/jobs.prn";
  setenv("LABELS_PRINTER", file.c_str(), 1);
  EXPECT_EQ(jobs.LastJob(), "");
  Write(file, "ALL JOBS\r\n");
  EXPECT_EQ(jobs.LastJob(), file);
  JobView view = jobs.ViewLastJob();
  EXPECT_EQ(view.outcome, JobView::Outcome::kShown);
  EXPECT_EQ(view.what, file + ".pdf");
  EXPECT_TRUE(Exists(view.what));

  setenv("LABELS_PRINTER", "|lp -o raw", 1);
  EXPECT_EQ(jobs.LastJob(), "|lp -o raw");
  view = jobs.ViewLastJob();
  EXPECT_EQ(view.outcome, JobView::Outcome::kNoFile);
  EXPECT_EQ(view.what, "|lp -o raw");
}

TEST_F(HostPrintJobsTest, APdfThatCannotBeMadeSaysWhy) {
  std::string file = dir.path() + "/jobs.prn";
  setenv("LABELS_PRINTER", file.c_str(), 1);
  setenv("LABELS_SHEET", "avery 9999", 1);
  // A job that begins as every labprint job does.
  Write(file, std::string("\x1b!\x0f\x1bs0\x1b"
                          "D7") +
                  '\0' + "\x1bQ\xa3\r\n");
  JobView view = jobs.ViewLastJob();
  unsetenv("LABELS_SHEET");
  EXPECT_EQ(view.outcome, JobView::Outcome::kFailed);
  EXPECT_NE(view.what.find("no sheet named \"avery 9999\""), std::string::npos) << view.what;
}

}  // namespace
}  // namespace labels
