#include "host/menu_return.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

TEST(MenuReturnTest, TheFailureFitsRow25WithThePrompt) {
  struct Case {
    Failure failure;
    std::string row;
  } cases[] = {
      {Failure(FailureKind::kFileNotFound, "B:LAB.099"),
       "labprint: B:LAB.099: file not found (error 53)  ANY KEY FOR THE MENU"},
      // a detail that does not fit is left out
      {Failure(FailureKind::kFileNotFound, "B:LAB.099", "No such file or directory"),
       "labprint: B:LAB.099: file not found (error 53)  ANY KEY FOR THE MENU"},
      {Failure(FailureKind::kInterrupted, "terminal", "signal INT"),
       "labprint: terminal: interrupted (signal INT) (error 90)  ANY KEY FOR THE MENU"},
      // a name too long is cut
      {Failure(FailureKind::kBadFileName, std::string(100, 'N')),
       "labprint: " + std::string(47, 'N') + "  ANY KEY FOR THE MENU"},
  };
  for (const Case& c : cases) {
    testing::FakeConsole console;
    console.Keys("q");
    EXPECT_TRUE(ShowFailureUntilKey(console, "labprint", c.failure));
    EXPECT_EQ(console.Row(25), c.row);
    EXPECT_LE(console.Row(25).size(), 79u);
    EXPECT_EQ(console.screen().At(25, 1).bg, kRed);
  }
}

TEST(MenuReturnTest, AWaitThatEndsWithoutAKeyIsNoReturn) {
  testing::FakeConsole console;
  console.Then([] { throw Failure(FailureKind::kInterrupted, "terminal", "signal TERM"); });
  EXPECT_FALSE(ShowFailureUntilKey(console, "labsort", Failure(FailureKind::kFileNotFound, "B:LAB.099")));
}

}  // namespace
}  // namespace labels
