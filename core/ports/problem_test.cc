#include "core/ports/problem.h"

#include <gtest/gtest.h>

#include <string>

namespace labels {
namespace {

// The text is looked at sixteen and eight bytes at a time, its last bytes overlapping: a
// control character is escaped wherever it falls, at every length around those blocks.
TEST(ProblemTest, AControlCharacterIsEscapedAtEveryPlaceOfALine) {
  for (size_t length = 1; length <= 40; ++length) {
    std::string plain(length, 'a');
    std::string out;
    AppendPrintable(out, plain);
    EXPECT_EQ(out, plain);
    for (size_t at = 0; at < length; ++at) {
      for (char control : {'\x1B', '\x7F'}) {
        std::string text = plain;
        text[at] = control;
        std::string expected = plain.substr(0, at) + (control == '\x1B' ? "\\x1B" : "\\x7F") + plain.substr(at + 1);
        out.clear();
        AppendPrintable(out, text);
        EXPECT_EQ(out, expected) << "length " << length << ", at " << at;
      }
    }
  }
}

TEST(ProblemTest, AC1ControlIsEscapedAndOtherLettersStay) {
  std::string out;
  AppendPrintable(out,
                  "a long line of letters \xC2\xA9 and \xC2\x9B"
                  "2J, then more");
  EXPECT_EQ(out, "a long line of letters \xC2\xA9 and \\x9B2J, then more");
  out.clear();
  AppendPrintable(out, "sixteen letters.\xC2\x85");
  EXPECT_EQ(out, "sixteen letters.\\x85");
}

}  // namespace
}  // namespace labels
