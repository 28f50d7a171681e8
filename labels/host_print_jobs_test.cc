// HostPrintJobs on this machine, with the labpdf built beside this test and no desktop.
#include "labels/host_print_jobs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/ports/failure.h"
#include "host/stop_signals.h"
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

  // A folder given as the file has no job in it, whatever its size.
  std::string folder = dir.path() + "/jobs.d";
  std::filesystem::create_directory(folder);
  setenv("LABELS_PRINTER", folder.c_str(), 1);
  EXPECT_EQ(jobs.LastJob(), "");
  EXPECT_EQ(jobs.ViewLastJob().outcome, JobView::Outcome::kNoJob);

  // A command or a CUPS queue keeps no job to name, printed to or not.
  for (std::string setting : {"|lp -o raw", "cups:front"}) {
    setenv("LABELS_PRINTER", setting.c_str(), 1);
    EXPECT_EQ(jobs.LastJob(), "") << setting;
    view = jobs.ViewLastJob();
    EXPECT_EQ(view.outcome, JobView::Outcome::kNoFile) << setting;
    EXPECT_EQ(view.what, setting);
  }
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

// A labpdf that does not finish (here a command that sleeps, with a child of its own) is
// ended at the limit, its whole group with it, and the reason given; a stop signal ends it
// at once as "interrupted".
TEST(RunWithinTest, ACommandThatDoesNotFinishIsEndedAtTheLimitOrByAStopSignal) {
  testing::TempDir dir;
  std::string pid_file = dir.path() + "/pid";
  std::vector<std::string> hangs = {"/bin/sh", "-c", "sleep 60 & echo $! >" + pid_file + "; wait"};
  auto started = std::chrono::steady_clock::now();
  std::string errors;
  EXPECT_EQ(RunWithin(hangs, std::chrono::milliseconds(300), errors), 128);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(errors, "sh did not finish in 0 s");
  pid_t sleeper = 0;
  std::ifstream(pid_file) >> sleeper;
  ASSERT_GT(sleeper, 0);
  // Gone, or a zombie waiting for whoever adopted it.
  auto gone = [&] {
    std::ifstream stat_file("/proc/" + std::to_string(sleeper) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
    size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z');
  };
  for (int tries = 0; tries < 200 && !gone(); ++tries) usleep(5000);
  EXPECT_TRUE(gone()) << "the command's child was left running";

  std::thread signaller([] {
    usleep(200 * 1000);
    NoteStopSignal(SIGINT);  // as the handler does when the signal comes
  });
  try {
    RunWithin(hangs, std::chrono::seconds(30), errors);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kInterrupted);
  }
  signaller.join();
  EXPECT_TRUE(ForgetOperatorInterrupt());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
}  // namespace labels
