/*
 * Checks where ShowNumberAt puts numbers and that it rounds them to whole ones.
 */
#include "labentry/entry_form.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

TEST(ShowNumberAtTest, EndsInTheLastColumnOfItsPlace) {
  struct Case {
    double value;
    int first_column;
    const char* text;
  };
  // kHighestRecord starts at column 77, so four digits end in 80; 12345 needs five columns and
  // begins at 76.
  const Case cases[] = {{7, 77, "   7"}, {1234, 77, "1234"}, {2.6, 77, "   3"}, {-1, 77, "  -1"}, {12345, 76, "12345"}};
  for (const Case& c : cases) {
    testing::FakeConsole console;
    ShowNumberAt(console, kHighestRecord, c.value);
    EXPECT_EQ(console.screen().RowText(23).substr(static_cast<size_t>(c.first_column - 1)), c.text) << c.value;
    EXPECT_EQ(console.Row(24), "") << c.value;
  }
}

}  // namespace
}  // namespace labels
