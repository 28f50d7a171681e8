#include "labpdf/text_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "core/cp437.h"
#include "core/failure.h"
#include "core/utf8.h"

namespace labels {

TextFont::Face TextFont::Open(bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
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

TextFont::TextFont() : regular_(Open(false)), bold_(Open(true)) {}

TextFont::~TextFont() {
  for (Face* face : {&regular_, &bold_}) {
    cairo_scaled_font_destroy(face->unit);
    cairo_font_face_destroy(face->face);
  }
}

const TextFont::Face::Glyph& TextFont::GlyphOf(Face& face, char32_t code_point) {
  auto known = face.glyphs.find(code_point);
  if (known != face.glyphs.end()) return known->second;
  std::string utf8;
  AppendUtf8(utf8, code_point);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  Face::Glyph glyph;
  if (cairo_scaled_font_text_to_glyphs(face.unit, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count == 1) {
    glyph.index = glyphs[0].index;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(face.unit, glyphs, 1, &extents);
    glyph.advance = extents.x_advance;
  }
  cairo_glyph_free(glyphs);
  return face.glyphs.emplace(code_point, glyph).first->second;
}

double TextFont::Width(std::string_view text, double size, bool bold) {
  Face& face = bold ? bold_ : regular_;
  double width = 0;
  for (size_t at = 0; at < text.size();) width += GlyphOf(face, NextCodePoint(text, at).value_or(U'?')).advance;
  return width * size;
}

void TextFont::Add(std::string_view text, double x, double baseline, double size, bool bold) {
  Face& face = bold ? bold_ : regular_;
  Run& run = added_[bold ? 1 : 0][size];
  for (size_t at = 0; at < text.size();) {
    char32_t code_point = NextCodePoint(text, at).value_or(U'?');
    const Face::Glyph& glyph = GlyphOf(face, code_point);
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
      cairo_set_font_face(cr, bold ? bold_.face : regular_.face);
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
