/*
 * Sets text on a fixed grid: the constructor measures one glyph of the regular face, and Draw
 * turns placed code points into cairo glyphs, scaled so that one advance fills one cell.
 */
#include "labpdf/mono_font.h"

#include <string>
#include <vector>

#include "core/text/cp437.h"

namespace labels {

MonoFont::MonoFont() : regular_(kFamily, false), bold_(kFamily, true) {
  double advance_of_m = regular_.GlyphOf(U'M').advance;
  // Without a usable advance the default of 0.6 stays, so Draw does not divide by zero.
  if (advance_of_m > 0) advance_ = advance_of_m;
}

void MonoFont::Draw(cairo_t* cr, double cell, double height, bool bold, const std::vector<PlacedGlyph>& placed) {
  if (placed.empty()) return;
  FontFace& face = bold ? bold_ : regular_;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  glyphs.reserve(placed.size());
  clusters.reserve(placed.size());
  for (const PlacedGlyph& glyph : placed) {
    size_t before = utf8.size();
    AppendUtf8(utf8, glyph.code_point);
    glyphs.push_back({face.GlyphOf(glyph.code_point).index, glyph.x, glyph.baseline});
    // One cluster ties the bytes just appended to one glyph: é gives {2, 1}.
    clusters.push_back({static_cast<int>(utf8.size() - before), 1});
  }
  cairo_set_font_face(cr, face.face());
  cairo_matrix_t matrix;
  // Width and height scale apart: a 7.2 point cell over an advance of 0.6 gives 12 across,
  // whatever the height.
  cairo_matrix_init_scale(&matrix, cell / advance_, height);
  cairo_set_font_matrix(cr, &matrix);
  // The text goes along with the glyphs, so the words of a PDF can be found and copied.
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace labels
