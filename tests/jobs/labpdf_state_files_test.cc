// The files real labpdf runs share, raced by runs at once and killed at each system call:
// the Intelligent Mail serials ("--imb-serial next") are never handed out twice, and the
// printer profiles never lose a saved profile; a profiles file that is a link, a folder or
// a FIFO is followed or refused, never replaced, aborted on or waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "core/jobs/label_job_format.h"
#include "labpdf/imb_serials.h"
#include "labprint/labprint_fixture.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

namespace fs = std::filesystem;
using testing::Quoted;

const std::string kStrace = "ASAN_OPTIONS=detect_leaks=0 strace -qq";

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Labpdf() {
  const char* bin = std::getenv("LABELS_BIN");
  return Quoted(std::string(bin ? bin : ".") + "/labpdf");
}

std::vector<std::string> AllIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct LabpdfStateFilesTest : ::testing::Test {
  LabpdfStateFilesTest() {
    std::vector<LabelRecord> records;
    for (int i = 0; i < kPieces; ++i)
      records.push_back(
          testing::MakeRecord({.last = "R" + std::to_string(i), .address1 = "1 MAIN ST", .zip = "10001"}));
    testing::TestPlatform fakes;
    fakes.printer.SetWidth(kLabelPrinterWidth);
    testing::RunPrintLoopOn(fakes, records, "ABC", nullptr, 0, kPieces);
    testing::WriteWhole(job, fakes.printer.bytes_);
  }
  // labpdf with the state and configuration folders of the test.
  std::string Run(const std::string& arguments, const std::string& wrapper = "") const {
    return "XDG_STATE_HOME=" + Quoted(state) + " XDG_CONFIG_HOME=" + Quoted(config) + " " + wrapper + " " + Labpdf() +
           " " + arguments;
  }
  std::string Envelopes(const std::string& pdf, const std::string& wrapper = "") const {
    return Run(Quoted(job) + " --envelope 10 --imb 040,123456 --imb-serial next -o " + Quoted(pdf), wrapper);
  }
  long long LastSerialSaved() const {
    return LastSerial(testing::ReadWhole(state + "/labels/imb-serials"), "123456").value_or(0);
  }
  void SaveLastSerial(long long last) const {
    fs::create_directories(state + "/labels");
    testing::WriteWhole(state + "/labels/imb-serials", WithLastSerial("", "123456", last));
  }

  static constexpr int kPieces = 4;
  testing::TempDir dir;
  std::string job = dir.path() + "/job.prn", state = dir.path() + "/state", config = dir.path() + "/config";
};

// Eight runs at once each take serials of their own: every PDF differs from every other and
// the file ends with the serials of all of them.
TEST_F(LabpdfStateFilesTest, RunsAtOnceNeverShareASerial) {
  constexpr int kRuns = 8;
  std::string command;
  for (int run = 0; run < kRuns; ++run)
    command += "(" + Envelopes(dir.path() + "/out-" + std::to_string(run) + ".pdf") + ") & ";
  ASSERT_EQ(Shell(command + "wait"), 0);
  std::set<std::string> pdfs;
  for (int run = 0; run < kRuns; ++run)
    pdfs.insert(testing::ReadWhole(dir.path() + "/out-" + std::to_string(run) + ".pdf"));
  EXPECT_EQ(pdfs.size(), static_cast<size_t>(kRuns)) << "runs made the same pieces";
  EXPECT_EQ(LastSerialSaved(), kRuns * kPieces);
}

// kill -9 at each system call of a run from the moment it reaches the serials file (strace's
// fault injection): a PDF that is in place afterwards always has its serials saved, so the
// next run goes on past them; the file never goes back, and what the killed run left beside
// the file and the PDF goes with the next run.
TEST_F(LabpdfStateFilesTest, AKilledRunOnlyEverSkipsSerials) {
  if (Shell(kStrace + " -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "skipped: strace cannot trace here";
  std::string trace = dir.path() + "/trace", pdf = dir.path() + "/out/out.pdf";
  fs::create_directories(dir.path() + "/out");
  SaveLastSerial(100);
  ASSERT_EQ(Shell(Envelopes(pdf, kStrace + " -o " + Quoted(trace))), 0);
  ASSERT_EQ(LastSerialSaved(), 100 + kPieces);
  std::vector<std::pair<std::string, int>> calls;
  std::map<std::string, int> seen_of;
  bool reached = false;
  std::ifstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    size_t paren = line.find('(');
    if (paren == std::string::npos || line.rfind("+++", 0) == 0 || line.rfind("---", 0) == 0) continue;
    std::string name = line.substr(0, paren);
    if (name == "execve") continue;
    ++seen_of[name];
    reached = reached || line.find("imb-serials") != std::string::npos;
    if (reached) calls.emplace_back(name, seen_of[name]);
  }
  ASSERT_GT(calls.size(), 10u) << "the run never reached the serials file";
  int killed = 0, whole = 0;
  for (const auto& [name, nth] : calls) {
    SCOPED_TRACE("killed at " + name + " number " + std::to_string(nth));
    fs::remove(pdf);
    SaveLastSerial(100);
    int status =
        Shell(Envelopes(pdf, kStrace + " -o /dev/null -e inject=" + name + ":signal=KILL:when=" + std::to_string(nth)) +
              " >/dev/null 2>&1");
    if (status == 128 + SIGKILL || status == -1) ++killed;
    EXPECT_GE(LastSerialSaved(), 100);
    if (fs::exists(pdf)) {
      ++whole;
      EXPECT_GE(LastSerialSaved(), 100 + kPieces) << "a PDF in place whose serials the next run hands out again";
    }
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(killed, static_cast<int>(calls.size()) / 2) << "the kills did not reach the run";
  ASSERT_EQ(Shell(Envelopes(pdf)), 0);
  EXPECT_EQ(AllIn(dir.path() + "/out"), (std::vector<std::string>{"out.pdf"}));
  for (const std::string& name : AllIn(state + "/labels"))
    EXPECT_TRUE(name == "imb-serials" || name.ends_with(".lock")) << name << " is left beside the serials";
}

// A serials file that cannot be written fails the run before any PDF exists.
TEST_F(LabpdfStateFilesTest, SerialsThatCannotBeSavedFailTheRunBeforeThePdf) {
  fs::create_directories(state + "/labels/imb-serials");  // a folder where the file would be
  std::string pdf = dir.path() + "/out.pdf";
  EXPECT_NE(Shell(Envelopes(pdf) + " 2>/dev/null"), 0);
  EXPECT_FALSE(fs::exists(pdf));
  fs::remove_all(state);
  testing::WriteWhole(state, "a file where the state folder would be");
  EXPECT_NE(Shell(Envelopes(pdf) + " 2>/dev/null"), 0);
  EXPECT_FALSE(fs::exists(pdf));
}

// Sixteen profiles saved at once are all kept.
TEST_F(LabpdfStateFilesTest, ProfilesSavedAtOnceAreAllKept) {
  constexpr int kRuns = 16;
  std::string command;
  for (int run = 0; run < kRuns; ++run)
    command += "(" +
               Run("--offset 0.0" + std::to_string(run % 10) + "in,0 --save-calibration P" + std::to_string(run)) +
               " >/dev/null) & ";
  ASSERT_EQ(Shell(command + "wait"), 0);
  std::string profiles = testing::ReadWhole(config + "/labels/printers.conf");
  for (int run = 0; run < kRuns; ++run) {
    EXPECT_NE(profiles.find("[P" + std::to_string(run) + "]"), std::string::npos) << "P" << run << " lost:\n"
                                                                                  << profiles;
  }
}

// A linked profiles file: the file it names gets the profile and the link stays. A folder or
// a FIFO at its name is a failure that says so, at once (no abort, no wait for a writer).
TEST_F(LabpdfStateFilesTest, AProfilesFileIsFollowedOrRefusedNeverReplaced) {
  std::string path = config + "/labels/printers.conf", kept = dir.path() + "/kept.conf";
  fs::create_directories(config + "/labels");
  testing::WriteWhole(kept, "");
  fs::create_symlink(kept, path);
  ASSERT_EQ(Shell(Run("--offset 0.1in,0 --save-calibration LINKED >/dev/null")), 0);
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_NE(testing::ReadWhole(kept).find("[LINKED]"), std::string::npos);
  EXPECT_EQ(Shell(Run("--profile LINKED --calibration --sheet 'avery 5160' -o " + Quoted(dir.path() + "/c.pdf"))), 0);

  std::string errors = dir.path() + "/errors";
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    fs::remove(path);
    if (fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    } else {
      fs::create_directory(path);
    }
    for (const std::string& arguments :
         {std::string("--offset 0.1in,0 --save-calibration P"),
          "--profile P --calibration --sheet 'avery 5160' -o " + Quoted(dir.path() + "/c.pdf")}) {
      SCOPED_TRACE(arguments);
      int status = Shell(Run(arguments, "timeout 20") + " >/dev/null 2>" + Quoted(errors));
      EXPECT_EQ(status, 64) << "124: labpdf waited for the FIFO; 134: it aborted";
      EXPECT_NE(testing::ReadWhole(errors).find("printers.conf: bad file name (not a plain file)"), std::string::npos)
          << testing::ReadWhole(errors);
    }
    EXPECT_EQ(fifo ? fs::is_fifo(path) : fs::is_directory(path), true);
  }
}

// Under a file-size limit that the profiles file fits in but the confirmation line does
// not, the profile is saved and the run succeeds.
TEST_F(LabpdfStateFilesTest, ASavedProfileIsASuccessWhateverBecomesOfItsConfirmation) {
  std::string out = dir.path() + "/out.txt";
  EXPECT_EQ(
      Shell(Run("--offset 0.1in,0 --save-calibration P", "prlimit --fsize=100") + " >" + Quoted(out) + " 2>/dev/null"),
      0);
  EXPECT_NE(testing::ReadWhole(config + "/labels/printers.conf").find("[P]"), std::string::npos);
}

}  // namespace
}  // namespace labels
