#include "labpdf/imb_drawing.h"

#include "labpdf/paper.h"

namespace labels {

void DrawImb(cairo_t* page, const ImbSymbol& symbol, double left, double top) {
  cairo_save(page);
  cairo_set_source_rgb(page, 0, 0, 0);
  cairo_set_antialias(page, CAIRO_ANTIALIAS_NONE);
  for (const ImbBar& bar : symbol.bars) {
    cairo_rectangle(page, left + bar.x * kPointsPerInch, top + bar.y * kPointsPerInch, bar.width * kPointsPerInch,
                    bar.height * kPointsPerInch);
  }
  cairo_fill(page);
  cairo_restore(page);
}

}  // namespace labels
