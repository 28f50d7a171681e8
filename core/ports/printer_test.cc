#include "core/ports/printer.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

TEST(PrinterTest, BreaksLinesAtTheWidthBelow255) {
  struct Case {
    int width;
    std::vector<std::string> pieces;
    std::string sent;
  } cases[] = {
      {5, {"abcdefgh\r\n"}, "abcde\r\nfgh\r\n"},
      {5, {"abcde\r\n"}, "abcde\r\n"},        // a full line needs no break of its own
      {5, {"abc", "defg"}, "abcde\r\nfg"},    // the column runs on across prints
      {5, {"abc\ndefgh"}, "abc\nde\r\nfgh"},  // a line feed alone does not start a line
      {3, {"abcdefghij"}, "abc\r\ndef\r\nghi\r\nj"},
      {255, {std::string(300, 'x')}, std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    testing::FakePrinter printer;
    printer.SetWidth(c.width);
    for (const std::string& piece : c.pieces) printer.Print(piece);
    EXPECT_EQ(printer.bytes_, c.sent) << "width " << c.width << ", " << c.pieces[0];
  }
}

}  // namespace
}  // namespace labels
