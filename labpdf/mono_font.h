// DejaVu Sans Mono, found through fontconfig and drawn through cairo, which embeds the glyphs
// it uses in a PDF. Text is drawn one glyph per cell of a given width, so a line of any pitch
// lands on its columns exactly; the glyphs are stretched or squeezed to the cell.
#pragma once

#include <cairo.h>

#include <vector>

#include "labpdf/font_face.h"

namespace labels {

class MonoFont {
 public:
  static constexpr const char* kFamily = "DejaVu Sans Mono";

  // Throws Failure (file not found, naming the font) when fontconfig has no DejaVu Sans Mono.
  MonoFont();
  MonoFont(const MonoFont&) = delete;
  MonoFont& operator=(const MonoFont&) = delete;

  // The advance of a glyph as a fraction of the font size.
  double advance() const { return advance_; }
  struct PlacedGlyph {
    double x, baseline;  // points
    char32_t code_point;
  };
  // Draws glyphs of one style in one go: each in a cell of cell points from its x; height is
  // the font size in points.
  void Draw(cairo_t* cr, double cell, double height, bool bold, const std::vector<PlacedGlyph>& glyphs);

 private:
  FontFace regular_, bold_;
  double advance_ = 0.6;
};

}  // namespace labels
