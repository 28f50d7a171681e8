/*
 * Draws a line of UTF-8 text on a fixed grid, one column for each code point, in a single call to
 * the font.
 */
#include "labpdf/utf8_line.h"

#include <vector>

#include "core/text/utf8.h"

namespace labels {

void DrawUtf8Line(cairo_t* page, MonoFont& font, double x, double baseline, double size, const std::string& utf8) {
  std::vector<MonoFont::PlacedGlyph> glyphs;
  double cell = size * font.advance();
  size_t at = 0, column = 0;
  while (at < utf8.size()) {
    char32_t code_point = NextCodePoint(utf8, at).value_or(U'?');
    // Blanks get no glyph but still take their column.
    if (code_point != U' ') glyphs.push_back({x + static_cast<double>(column) * cell, baseline, code_point});
    ++column;
  }
  font.Draw(page, cell, size, false, glyphs);
}

}  // namespace labels
