/*
 * Runs ShowFailureUntilKey on a fake console and checks both what it paints and what it answers.
 * The first test goes through a table of failures and compares the rows at the foot of the screen,
 * down to row 25, with the expected wrapping and shortening. The second ends the wait by an
 * exception in place of a key and expects false.
 */
#include "host/menu_return.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

TEST(MenuReturnTest, TheFailureIsShownWholeOnTheLastRowsWithThePrompt) {
  const std::string folder = "/home/office/.local/share/labels/printers/the-spool-folder-of-the-front-desk";
  const std::string reason(400, 'r');
  struct Case {
    const char* what;
    Failure failure;
    // The number of entries matters as much as their text, since the loop below derives the first
    // painted row from it.
    std::vector<std::string> rows;  // from the first row it takes down to row 25
  } cases[] = {
      {"short",
       Failure(FailureKind::kFileNotFound, "B:LAB.099"),
       {"labprint: B:LAB.099: file not found (error 53)  ANY KEY FOR THE MENU"}},
      {"a reason that does not fit beside the prompt",
       Failure(FailureKind::kFileNotFound, "B:LAB.099", "No such file or directory"),
       {"labprint: B:LAB.099: file not found (No such file or directory)", "(error 53)  ANY KEY FOR THE MENU"}},
      {"a printer's long reason",
       Failure(FailureKind::kPrinterFailure, "LPT1:", "cannot open " + folder + ": Is a directory"),
       {"labprint: LPT1: printer failure (cannot open", folder + ":",
        "Is a directory) (error 25)  ANY KEY FOR THE MENU"}},
      {"a name longer than a row",
       Failure(FailureKind::kBadFileName, std::string(100, 'N')),
       {"labprint:", std::string(79, 'N'), std::string(21, 'N') + ": bad file name (error 64)  ANY KEY FOR THE MENU"}},
      {"a subject too long for the rows keeps its end and the whole reason",
       Failure(FailureKind::kPrinterFailure, std::string(300, 's') + "/pdir", "Is a directory"),
       {"labprint:", "..." + std::string(76, 's'), std::string(77, 's') + "/p",
        "dir: printer failure (Is a directory) (error 25)  ANY KEY FOR THE MENU"}},
      {"a reason too long for the rows loses its end",
       Failure(FailureKind::kPrinterFailure, "LPT1:", reason),
       {"labprint: LPT1: printer failure", "(" + reason.substr(0, 78), reason.substr(0, 79),
        reason.substr(0, 34) + "...) (error 25)  ANY KEY FOR THE MENU"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeConsole console;
    // The key is queued beforehand, so the wait inside the call finds it and returns true.
    console.Keys("q");
    EXPECT_TRUE(ShowFailureUntilKey(console, "labprint", c.failure));
    // One expected row gives 25, four give 22.
    int first = 25 - static_cast<int>(c.rows.size()) + 1;
    std::vector<std::string> shown;
    for (int row = first; row <= 25; ++row) {
      shown.push_back(console.Row(row));
      // A 100-letter name therefore splits into 79 and 21 letters.
      EXPECT_LE(console.Row(row).size(), 79u);
      EXPECT_EQ(console.screen().At(row, 1).bg, kRed);
    }
    EXPECT_EQ(shown, c.rows);
    // The row above must keep its own background, which proves that the message took no more rows
    // than expected.
    EXPECT_NE(console.screen().At(first - 1, 1).bg, kRed);
  }
}

TEST(MenuReturnTest, AWaitThatEndsWithoutAKeyIsNoReturn) {
  testing::FakeConsole console;
  // The failure thrown during the wait must be turned into a false result, not escape to the
  // caller.
  console.Then([] { throw Failure(FailureKind::kInterrupted, "terminal", "signal TERM"); });
  EXPECT_FALSE(ShowFailureUntilKey(console, "labsort", Failure(FailureKind::kFileNotFound, "B:LAB.099")));
}

}  // namespace
}  // namespace labels
