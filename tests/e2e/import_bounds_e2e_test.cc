// lablist import within a fixed address space: spreadsheets of a few kilobytes that ask for
// millions of rows are refused at the record limit, read as a stream, and a list of the most
// records a counter numbers still comes in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "testing/faulty_drives.h"
#include "testing/host_files.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// KiB: far below the gigabytes the whole worksheet, or every repeat of a row, once took.
constexpr const char* kAddressSpace = "393216";

class ImportBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sanitizers reserve terabytes of address space up front.
    if (kSanitized) GTEST_SKIP() << "an address-space limit cannot hold a sanitized program";
    ASSERT_EQ(Shell("mkdir -p home/B"), 0);
  }
  void Make(const std::string& args) {
    std::string command = "python3 '" + std::string(LABELS_SOURCE_DIR) + "/testing/make_sheets.py' " + args;
    ASSERT_EQ(std::system(("cd '" + dir_.path() + "' && " + command).c_str()), 0);
  }
  // The shell's command in the temporary folder: its exit status.
  int Shell(const std::string& command) {
    int status = std::system(("cd '" + dir_.path() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Lablist() { return "LABELS_HOME=home '" + ProgramFolder() + "/lablist'"; }
  // lablist import --dry-run of the file under the address-space limit: its exit status.
  int DryRun(const std::string& file) {
    return Shell(std::string("ulimit -v ") + kAddressSpace + " && " + Lablist() + " import --dry-run " + file +
                 " B:LAB.001 >out 2>err");
  }
  std::string Read(const std::string& name) { return testing::ReadHostFile(dir_.path() + "/" + name); }

  testing::TempDir dir_;
};

TEST_F(ImportBoundsTest, SheetsOfMillionsOfRowsAreRefusedAtTheRecordLimit) {
  Make("ods-repeated repeated.ods");  // 160 rows each repeated a million times
  Make("xlsx-short short.xlsx");      // 8,000,000 rows
  for (const char* file : {"repeated.ods", "short.xlsx"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(DryRun(file), 84) << Read("err");
    EXPECT_EQ(Read("err"), std::string("lablist: B:LAB.001 holds 0 records; with more than 32766 records more it ") +
                               "would pass the counter's limit of 32766 records\nlablist: " + file +
                               ": nothing imported (1 problem); B:LAB.001 and B:001 are as they were\n");
  }
}

TEST_F(ImportBoundsTest, TheMostRecordsACounterNumbersComeInFromEitherFormat) {
  Make("xlsx 32766 full.xlsx");
  Make("ods 32766 full.ods");
  for (const char* file : {"full.xlsx", "full.ods"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(DryRun(file), 0) << Read("err");
    EXPECT_EQ(Read("out"), "would add 32766 records to B:LAB.001 as records 1 to 32766\n");
  }
}

// A device is no file to import, and a pipe is read no further than a list's file can be.
TEST_F(ImportBoundsTest, ADeviceIsRefusedAndAPipeReadWithinItsBound) {
  EXPECT_EQ(DryRun("/dev/zero"), 64);
  EXPECT_EQ(Read("err"), "lablist: /dev/zero: bad file name (not a plain file) (error 64)\n");
  EXPECT_EQ(DryRun("- </dev/zero"), 64);
  EXPECT_EQ(Read("err"), "lablist: standard input: bad file name (not a plain file) (error 64)\n");
  // A FIFO hands over a file, as a shell's <(...) does.
  Make("ods 3 three.ods");
  EXPECT_EQ(Shell("mkfifo pipe.ods && (cat three.ods >pipe.ods &) && " + Lablist() +
                  " import --dry-run pipe.ods B:LAB.001 >out 2>err"),
            0)
      << Read("err");
  EXPECT_EQ(Read("out"), "would add 3 records to B:LAB.001 as records 1 to 3\n");
  EXPECT_EQ(Shell("head -c 300000000 /dev/zero | " + Lablist() + " import --dry-run - B:LAB.001 2>err"), 57);
  EXPECT_EQ(Read("err"), "lablist: standard input: device I/O error (longer than 268435456 bytes) (error 57)\n");
}

}  // namespace
}  // namespace labels::e2e
