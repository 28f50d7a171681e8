#include "labpdf/form_pages.h"

namespace labels {

void DrawForm(const EscpPage& page, MonoFont& font, PageOutput& output) {
  cairo_t* cr = output.BeginPage(EscpPageModel::kPaperWidth * kPointsPerInch, EscpPageModel::kFormLength * kPointsPerInch);
  for (const GlyphRun& run : page.runs) {
    font.Draw(cr, run.x * kPointsPerInch, run.top * kPointsPerInch + kBaselineBelowTop, run.cell * kPointsPerInch,
              kGlyphHeight, run.bold, run.text);
  }
  output.EndPage();
}

}  // namespace labels
