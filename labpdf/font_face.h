// One face of an installed font, found through fontconfig and opened in cairo, with its
// glyphs measured at size 1 without hinting, so a width measured is the width drawn at any
// size. The real side of labpdf's type: TextFont and MonoFont each hold a regular and a bold one.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>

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
  // Looked up in the font once for each code point, then kept in a table of 256-code-point
  // pages made as they are first needed.
  const Glyph& GlyphOf(char32_t code_point);
  // The glyph of a byte as the PC shows it (code page 437), from a table made with the face.
  const Glyph& GlyphOfByte(uint8_t byte) const { return bytes_[byte]; }

 private:
  struct Known {
    Glyph glyph;
    bool known = false;
  };
  using Page = std::array<Known, 256>;
  static constexpr char32_t kPages = 0x110000 / 256;

  Glyph LookUp(char32_t code_point) const;

  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* unit_ = nullptr;  // the face at size 1
  std::unique_ptr<std::unique_ptr<Page>[]> pages_ = std::make_unique<std::unique_ptr<Page>[]>(kPages);
  std::array<Glyph, 256> bytes_;
};

}  // namespace labels
