/*
 * Draws a page of text runs either in true size or shrunk to fit a paper. Both ways begin a page
 * on the output, let DrawGlyphs turn inches into points and group the characters by style, then
 * end the page.
 */
#include "labpdf/form_pages.h"

#include <algorithm>
#include <map>
#include <utility>

namespace labels {

namespace {

void DrawGlyphs(const EscpPage& page, MonoFont& font, cairo_t* cr) {
  // One drawing call for each style of the page (weight and pitch) is far cheaper in cairo
  // than one for each run.
  std::map<std::pair<bool, double>, std::vector<MonoFont::PlacedGlyph>> styles;
  for (const GlyphRun& run : page.runs) {
    std::vector<MonoFont::PlacedGlyph>& glyphs = styles[{run.bold, run.cell}];
    double cell = run.cell * kPointsPerInch;
    double baseline = run.top * kPointsPerInch + kBaselineBelowTop;
    for (size_t i = 0; i < run.text.size(); ++i) {
      // Each character is placed by its column, not by the width of those before it: with x 1 and
      // cell 0.1, character 3 stands at 72 + 3 * 7.2 = 93.6 points.
      glyphs.push_back({run.x * kPointsPerInch + static_cast<double>(i) * cell, baseline, run.text[i]});
    }
  }
  for (const auto& [style, glyphs] : styles)
    font.Draw(cr, style.second * kPointsPerInch, kGlyphHeight, style.first, glyphs);
}

}  // namespace

void DrawForm(const EscpPage& page, MonoFont& font, PageOutput& output) {
  DrawGlyphs(page, font, output.BeginPage(page.width * kPointsPerInch, page.length * kPointsPerInch));
  output.EndPage();
}

void DrawFormToFit(const EscpPage& page, MonoFont& font, PageOutput& output, double paper_width, double paper_height,
                   double margin) {
  double width = page.width * kPointsPerInch, length = page.length * kPointsPerInch;
  // A form of 1071 by 792 points on paper of 612 by 792 with margin 36 gets min(1, 540 / 1071, 720
  // / 792), about 0.504.
  double scale = std::min({1.0, (paper_width - 2 * margin) / width, (paper_height - 2 * margin) / length});
  cairo_t* cr = output.BeginPage(paper_width, paper_height);
  cairo_save(cr);
  // Moved before scaling, so the margin is not shrunk with the form.
  cairo_translate(cr, margin, margin);
  cairo_scale(cr, scale, scale);
  DrawGlyphs(page, font, cr);
  cairo_restore(cr);
  output.EndPage();
}

}  // namespace labels
