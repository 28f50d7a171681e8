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
    ASSERT_EQ(std::system(("mkdir -p '" + dir_.path() + "/home/B'").c_str()), 0);
  }
  void Make(const std::string& args) {
    std::string command = "python3 '" + std::string(LABELS_SOURCE_DIR) + "/testing/make_sheets.py' " + args;
    ASSERT_EQ(std::system(("cd '" + dir_.path() + "' && " + command).c_str()), 0);
  }
  // lablist import --dry-run of the file under the address-space limit: its exit status.
  int DryRun(const std::string& file) {
    std::string command = "cd '" + dir_.path() + "' && LABELS_HOME='" + dir_.path() + "/home' && ulimit -v " +
                          kAddressSpace + " && exec '" + ProgramFolder() + "/lablist' import --dry-run " + file +
                          " B:LAB.001 >out 2>err";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

}  // namespace
}  // namespace labels::e2e
