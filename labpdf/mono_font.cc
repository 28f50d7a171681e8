#include "labpdf/mono_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <vector>

#include "core/cp437.h"
#include "core/failure.h"

namespace labels {

MonoFont::Face MonoFont::Open(bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(family), kFamily) != 0) {
    if (match) FcPatternDestroy(match);
    throw Failure(FailureKind::kFileNotFound, kFamily, "font not installed (Debian package fonts-dejavu-core)");
  }
  Face face;
  face.face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  cairo_matrix_t unit, identity;
  cairo_matrix_init_identity(&unit);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  face.unit = cairo_scaled_font_create(face.face, &unit, &identity, options);
  cairo_font_options_destroy(options);
  return face;
}

MonoFont::MonoFont() : regular_(Open(false)), bold_(Open(true)) {
  cairo_glyph_t glyph{GlyphOf(regular_, U'M'), 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(regular_.unit, &glyph, 1, &extents);
  if (extents.x_advance > 0) advance_ = extents.x_advance;
}

MonoFont::~MonoFont() {
  for (Face* face : {&regular_, &bold_}) {
    cairo_scaled_font_destroy(face->unit);
    cairo_font_face_destroy(face->face);
  }
}

unsigned long MonoFont::GlyphOf(Face& face, char32_t code_point) {
  auto known = face.glyphs.find(code_point);
  if (known != face.glyphs.end()) return known->second;
  std::string utf8;
  AppendUtf8(utf8, code_point);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long index = 0;
  if (cairo_scaled_font_text_to_glyphs(face.unit, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count == 1) {
    index = glyphs[0].index;
  }
  cairo_glyph_free(glyphs);
  face.glyphs.emplace(code_point, index);
  return index;
}

void MonoFont::Draw(cairo_t* cr, double cell, double height, bool bold, const std::vector<PlacedGlyph>& placed) {
  if (placed.empty()) return;
  Face& face = bold ? bold_ : regular_;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  glyphs.reserve(placed.size());
  clusters.reserve(placed.size());
  for (const PlacedGlyph& glyph : placed) {
    size_t before = utf8.size();
    AppendUtf8(utf8, glyph.code_point);
    glyphs.push_back({GlyphOf(face, glyph.code_point), glyph.x, glyph.baseline});
    clusters.push_back({static_cast<int>(utf8.size() - before), 1});
  }
  cairo_set_font_face(cr, face.face);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, cell / advance_, height);
  cairo_set_font_matrix(cr, &matrix);
  // The text goes along with the glyphs, so the words of a PDF can be found and copied.
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace labels
