// One face of an installed font, found through fontconfig and opened in cairo, with its
// glyphs measured at size 1 without hinting, so a width measured is the width drawn at any
// size. The real side of labpdf's type: TextFont and MonoFont each hold a regular and a bold one.
#pragma once

#include <cairo.h>

#include <unordered_map>

namespace labels {

class FontFace {
 public:
  // Throws Failure (file not found, naming the family) when fontconfig has no such family.
  FontFace(const char* family, bool bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  cairo_font_face_t* face() const { return face_; }

  struct Glyph {
    unsigned long index = 0;  // 0 where the font has no glyph for the code point
    double advance = 0;       // as a fraction of the font size
  };
  // Looked up once for each code point.
  const Glyph& GlyphOf(char32_t code_point);

 private:
  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* unit_ = nullptr;  // the face at size 1
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace labels
