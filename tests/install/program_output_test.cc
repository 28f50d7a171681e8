// What each program says to standard output on its own (help, version, labpdf's sheet list)
// is lost without a word nowhere: a full device is "disk full" (61), a reader that has gone
// ends the program non-zero and quietly.
#include <gtest/gtest.h>

#include "tests/install/command.h"

namespace labels::install {
namespace {

constexpr const char* kPrograms[] = {"labels",  "labentry", "labprint", "labreport",
                                     "labsort", "labnew",   "labpdf",   "lablist"};

TEST(ProgramOutputTest, HelpVersionAndSheetListThatCannotBeWrittenAreFailures) {
  for (std::string program : kPrograms) {
    std::vector<std::vector<std::string>> asks = {{"--help"}, {"--version"}};
    if (program == "labpdf") asks.push_back({"--list-sheets"});
    for (std::vector<std::string> argv : asks) {
      SCOPED_TRACE(program + " " + argv[0]);
      argv.insert(argv.begin(), std::string(LABELS_BUILD_DIR) + "/bin/" + program);
      CommandResult kept = RunCommand(argv);
      EXPECT_EQ(kept.status, 0) << kept.err;
      EXPECT_NE(kept.out, "");

      CommandResult full = RunCommand(argv, {.output = Output::kFullDevice});
      EXPECT_EQ(full.status, 61);
      EXPECT_EQ(full.err, program + ": standard output: disk full (No space left on device) (error 61)\n");

      CommandResult gone = RunCommand(argv, {.output = Output::kReaderGone});
      EXPECT_NE(gone.status, 0);
      EXPECT_EQ(gone.err, "");
    }
  }
}

}  // namespace
}  // namespace labels::install
