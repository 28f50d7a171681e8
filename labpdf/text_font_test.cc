// Text drawn by TextFont is found again in the PDF as the characters it was drawn from.
#include "labpdf/text_font.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/faulty_drives.h"
#include "testing/pdf_words.h"

namespace labels {
namespace {

// Every printable ASCII character, regular and bold (drawn without their text, which cairo
// finds from the font), beside runs that need their text: a code page 437 byte, and a
// character DejaVu Sans has no glyph for.
TEST(TextFontTest, DrawnTextIsFoundAgainInThePdf) {
  std::string ascii;
  for (char c = '!'; c <= '~'; ++c) ascii += c;
  struct Line {
    std::string bytes;  // code page 437, drawn with AddBytes; else utf8 with Add
    std::string utf8;
    bool bold;
    std::string found;
  };
  const std::vector<Line> lines = {{ascii, "", false, ascii},
                                   {ascii, "", true, ascii},
                                   {"Z\x81RICH", "", false, "Z\u00fcRICH"},
                                   {"", "ABC \u4e2d", true, "ABC \u4e2d"}};
  testing::TempDir dir;
  std::string pdf = dir.path() + "/text.pdf";
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  TextFont font;
  double baseline = 100;
  for (const Line& line : lines) {
    // Each line at a size of its own: a run of its own for cairo.
    double size = 5 + baseline / 100;
    if (line.utf8.empty()) {
      font.AddBytes(line.bytes, 36, baseline, size, line.bold);
    } else {
      font.Add(line.utf8, 36, baseline, size, line.bold);
    }
    baseline += 50;
  }
  font.DrawAdded(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  std::vector<std::string> found;
  double top = 0;
  for (const testing::PdfWord& word : testing::PdfWords(pdf)) {
    if (found.empty() || word.y_min > top + 20) {
      found.emplace_back();
      top = word.y_min;
    } else {
      found.back() += ' ';
    }
    found.back() += word.text;
  }
  std::vector<std::string> want;
  for (const Line& line : lines) want.push_back(line.found);
  EXPECT_EQ(found, want);
}

}  // namespace
}  // namespace labels
