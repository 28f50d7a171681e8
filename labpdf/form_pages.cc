#include "labpdf/form_pages.h"

#include <map>
#include <utility>

namespace labels {

void DrawForm(const EscpPage& page, MonoFont& font, PageOutput& output) {
  cairo_t* cr = output.BeginPage(page.width * kPointsPerInch, EscpPageModel::kFormLength * kPointsPerInch);
  // One drawing call for each style of the page (weight and pitch) is far cheaper in cairo
  // than one for each run.
  std::map<std::pair<bool, double>, std::vector<MonoFont::PlacedGlyph>> styles;
  for (const GlyphRun& run : page.runs) {
    std::vector<MonoFont::PlacedGlyph>& glyphs = styles[{run.bold, run.cell}];
    double cell = run.cell * kPointsPerInch;
    double baseline = run.top * kPointsPerInch + kBaselineBelowTop;
    for (size_t i = 0; i < run.text.size(); ++i) {
      glyphs.push_back({run.x * kPointsPerInch + static_cast<double>(i) * cell, baseline, run.text[i]});
    }
  }
  for (const auto& [style, glyphs] : styles)
    font.Draw(cr, style.second * kPointsPerInch, kGlyphHeight, style.first, glyphs);
  output.EndPage();
}

}  // namespace labels
