// The labels of a labprint job in the listing style (--style listing), placed one per cell on
// sheets of labels in the order they were printed, the job's alignment rows included. Cells of
// the first sheet may be left empty (a sheet already part used). Each label keeps its tag (definition and record
// number, at the top right) and its four lines; the text is set in one size that makes its longest line and its five
// lines fit inside the cell with a margin, never above 10 points, so nothing is cut or runs into the next cell. A sheet
// is written out as soon as it is full.
#pragma once

#include <map>
#include <vector>

#include "core/jobs/label_job_reader.h"
#include "labpdf/mono_font.h"
#include "labpdf/page_output.h"
#include "labpdf/sheet_template.h"

namespace labels {

class SheetLabels {
 public:
  static constexpr double kLargestText = 10;   // points
  static constexpr double kLineSpacing = 1.2;  // times the text size
  static constexpr int kLines = 5;             // the tag and four lines

  // With outline, each cell's outline is drawn too.
  SheetLabels(const SheetTemplate& sheet, CellSequence cells, bool outline, MonoFont& font, PageOutput& output);

  void Add(const PrintedLabel& label);
  void Finish();
  int labels() const { return labels_; }

 private:
  void Place(const PrintedLabel& label, const CellRect& cell);
  void AddText(double x, double baseline, double size, const std::u32string& text);
  // Draws the glyphs of the sheet, one call for each text size, and ends the sheet.
  void EndSheet();

  const SheetTemplate& sheet_;
  std::vector<CellRect> cells_;
  MonoFont& font_;
  PageOutput& output_;
  cairo_t* page_ = nullptr;
  std::map<double, std::vector<MonoFont::PlacedGlyph>> glyphs_by_size_;
  CellSequence sequence_;
  bool outline_;
  int labels_ = 0;
};

}  // namespace labels
