#include "labpdf/imb_drawing.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "labpdf/paper.h"

namespace labels {
namespace {

constexpr std::string_view kKinds = "FADT";

// The rectangle of each bar kind in points, from the left and top of its bar; a kind the
// symbol lacks is empty.
using BarShapes = std::array<ImbBar, kKinds.size()>;

BarShapes ShapesOf(const ImbSymbol& symbol) {
  BarShapes shapes{};
  for (size_t i = 0; i < symbol.bars.size() && i < symbol.states.size(); ++i) {
    ImbBar& shape = shapes[kKinds.find(symbol.states[i])];
    const ImbBar& bar = symbol.bars[i];
    if (shape.height == 0) shape = {0, bar.y * kPointsPerInch, bar.width * kPointsPerInch, bar.height * kPointsPerInch};
  }
  return shapes;
}

bool SameShapes(const BarShapes& a, const BarShapes& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height) return false;
  }
  return true;
}

const cairo_user_data_key_t kShapesKey{};

const BarShapes& ShapesOf(cairo_scaled_font_t* font) {
  return *static_cast<BarShapes*>(cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kShapesKey));
}

// The bars hang from the baseline. cairo clips a run of glyphs to the font's extents, so they
// must hold the tallest bar.
cairo_status_t InitBars(cairo_scaled_font_t* font, cairo_t* /*drawing*/, cairo_font_extents_t* extents) {
  double bottom = 0;
  for (const ImbBar& shape : ShapesOf(font)) bottom = std::max(bottom, shape.y + shape.height);
  extents->ascent = 0;
  extents->descent = bottom;
  extents->height = bottom;
  extents->max_x_advance = 2 * kImbModule * kPointsPerInch;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t RenderBar(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* drawing,
                         cairo_text_extents_t* extents) {
  const BarShapes& shapes = ShapesOf(font);
  if (glyph >= shapes.size()) return CAIRO_STATUS_SUCCESS;
  const ImbBar& shape = shapes[glyph];
  cairo_rectangle(drawing, shape.x, shape.y, shape.width, shape.height);
  cairo_fill(drawing);
  extents->x_bearing = shape.x;
  extents->y_bearing = shape.y;
  extents->width = shape.width;
  extents->height = shape.height;
  extents->x_advance = 2 * kImbModule * kPointsPerInch;
  return CAIRO_STATUS_SUCCESS;
}

// The font of the bars of these shapes, one for the life of the program: each font face
// becomes a font of its own in the PDF.
cairo_font_face_t* BarFont(const BarShapes& shapes) {
  struct FaceDeleter {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
  };
  static std::vector<std::pair<BarShapes, std::unique_ptr<cairo_font_face_t, FaceDeleter>>> fonts;
  for (const auto& [known, face] : fonts) {
    if (SameShapes(known, shapes)) return face.get();
  }
  cairo_font_face_t* face = cairo_user_font_face_create();
  cairo_user_font_face_set_init_func(face, InitBars);
  cairo_user_font_face_set_render_glyph_func(face, RenderBar);
  cairo_font_face_set_user_data(face, &kShapesKey, new BarShapes(shapes),
                                [](void* data) { delete static_cast<BarShapes*>(data); });
  fonts.emplace_back(shapes, face);
  return face;
}

}  // namespace

void DrawImb(cairo_t* page, const ImbSymbol& symbol, double left, double top) {
  std::vector<cairo_glyph_t> glyphs;
  for (size_t i = 0; i < symbol.bars.size() && i < symbol.states.size(); ++i) {
    glyphs.push_back({kKinds.find(symbol.states[i]), left + symbol.bars[i].x * kPointsPerInch, top});
  }
  // Each bar stands for a space, so that text taken from the page (pdftotext, a viewer's
  // copy) has no word for the barcode.
  std::string spaces(glyphs.size(), ' ');
  std::vector<cairo_text_cluster_t> clusters(glyphs.size(), {1, 1});
  cairo_save(page);
  cairo_set_source_rgb(page, 0, 0, 0);
  cairo_set_font_face(page, BarFont(ShapesOf(symbol)));
  // One glyph unit to the point.
  cairo_set_font_size(page, 1);
  cairo_show_text_glyphs(page, spaces.data(), static_cast<int>(spaces.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                         cairo_text_cluster_flags_t{});
  cairo_restore(page);
}

}  // namespace labels
