/*
 * Finds an installed font by its family name, opens it in cairo and tells for a code point which
 * glyph the font has and how wide it is. The constructor must have unit_ ready before it fills
 * bytes_, since that table is made through GlyphOf and LookUp, the same path later callers take.
 * LookUp measures and GlyphOf keeps the results, so a code point costs cairo calls once.
 */
#include "labpdf/font_face.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

#include "core/ports/failure.h"
#include "core/text/cp437.h"

namespace labels {

FontFace::FontFace(const char* family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* found = nullptr;
  // FcFontMatch gives the nearest font when the family is missing, so the family it found is
  // compared with the one asked for. Without this a substitute with other widths would be drawn
  // unnoticed.
  if (!match || FcPatternGetString(match, FC_FAMILY, 0, &found) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(found), family) != 0) {
    if (match) FcPatternDestroy(match);
    throw Failure(FailureKind::kFileNotFound, family, "font not installed (Debian package fonts-dejavu-core)");
  }
  face_ = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  cairo_matrix_t unit, identity;
  cairo_matrix_init_identity(&unit);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // With both matrices the identity, one em is one unit: an advance of 0.6 here is 6 points at
  // size 10.
  unit_ = cairo_scaled_font_create(face_, &unit, &identity, options);
  cairo_font_options_destroy(options);
  for (int byte = 0; byte < 256; ++byte) bytes_[byte] = GlyphOf(labels::GlyphOf(static_cast<uint8_t>(byte)));
}

FontFace::~FontFace() {
  cairo_scaled_font_destroy(unit_);
  cairo_font_face_destroy(face_);
}

const FontFace::Glyph& FontFace::GlyphOf(char32_t code_point) {
  static const Glyph kNone;
  // A larger value would index past the 4352 pages. For U+2592 the page is 0x25 and the entry
  // 0x92.
  if (code_point >= 0x110000) return kNone;
  std::unique_ptr<Page>& page = pages_[code_point / 256];
  if (!page) page = std::make_unique<Page>();
  Known& entry = (*page)[code_point % 256];
  if (!entry.known) entry = {LookUp(code_point), true};
  return entry.glyph;
}

FontFace::Glyph FontFace::LookUp(char32_t code_point) const {
  std::string utf8;
  AppendUtf8(utf8, code_point);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  Glyph glyph;
  // Text that gives an error, no glyph or several leaves index and advance at 0.
  if (cairo_scaled_font_text_to_glyphs(unit_, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count == 1) {
    glyph.index = glyphs[0].index;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(unit_, glyphs, 1, &extents);
    glyph.advance = extents.x_advance;
  }
  cairo_glyph_free(glyphs);
  return glyph;
}

}  // namespace labels
