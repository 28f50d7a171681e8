#include "labpdf/text_font.h"

#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels {

TextFont::TextFont() : regular_(kFamily, false), bold_(kFamily, true) {}

double TextFont::Width(std::string_view text, double size, bool bold) {
  FontFace& face = bold ? bold_ : regular_;
  double width = 0;
  for (size_t at = 0; at < text.size();) width += face.GlyphOf(NextCodePoint(text, at).value_or(U'?')).advance;
  return width * size;
}

void TextFont::Add(std::string_view text, double x, double baseline, double size, bool bold) {
  FontFace& face = bold ? bold_ : regular_;
  Run& run = added_[bold ? 1 : 0][size];
  for (size_t at = 0; at < text.size();) {
    char32_t code_point = NextCodePoint(text, at).value_or(U'?');
    const FontFace::Glyph& glyph = face.GlyphOf(code_point);
    if (code_point != U' ') {
      size_t before = run.utf8.size();
      AppendUtf8(run.utf8, code_point);
      run.glyphs.push_back({glyph.index, x, baseline});
      run.clusters.push_back({static_cast<int>(run.utf8.size() - before), 1});
    }
    x += glyph.advance * size;
  }
}

void TextFont::DrawAdded(cairo_t* cr) {
  for (int bold = 0; bold < 2; ++bold) {
    for (auto& [size, run] : added_[bold]) {
      if (run.glyphs.empty()) continue;
      cairo_set_font_face(cr, bold ? bold_.face() : regular_.face());
      cairo_set_font_size(cr, size);
      // The text goes along with the glyphs, so the words of a PDF can be found and copied.
      cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                             static_cast<int>(run.glyphs.size()), run.clusters.data(),
                             static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t{});
    }
    added_[bold].clear();
  }
}

}  // namespace labels
