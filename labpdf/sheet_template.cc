/*
 * Holds the built-in label sheets, turns a sheet's grids into cell rectangles, and finds a sheet
 * by its name. Sizes are scaled to points as the table is built, so the rest of the code deals in
 * points alone. CellSequence gives out cell indexes in the order Cells lists them, so the two must
 * keep the same numbering. ParseLength turns a length written with a unit into points.
 */
#include "labpdf/sheet_template.h"

#include <algorithm>
#include <charconv>

#include "core/text/upper_case.h"
#include "labpdf/paper.h"

namespace labels {
namespace {

// Avery's sheets on US Letter, sized in inches, and on A4, sized in millimetres.
struct AveryPaper {
  const Paper& paper;
  double unit;  // points per unit of the sizes given for the sheet
};

// Both names must be ones FindPaper knows, since its answer is dereferenced at once.
const AveryPaper kLetter = {*FindPaper("US-Letter"), kPointsPerInch};
const AveryPaper kA4 = {*FindPaper("A4"), kPointsPerMillimetre};

// An Avery sheet on its paper, every size in the paper's unit.
SheetTemplate Avery(const AveryPaper& paper, std::string part, std::string description, double width, double height,
                    SheetLayout layout) {
  // Inches or millimetres become points here: a label 2.625 inches wide is 189 points. The markup
  // margin is not scaled, being in points already.
  double u = paper.unit;
  return {"Avery",
          std::move(part),
          std::move(description),
          std::string(paper.paper.name),
          paper.paper.width,
          paper.paper.height,
          width * u,
          height * u,
          kDefaultMarkupMargin,
          {{layout.nx, layout.ny, layout.x0 * u, layout.y0 * u, layout.dx * u, layout.dy * u}}};
}

}  // namespace

std::vector<CellRect> SheetTemplate::Cells() const {
  std::vector<CellRect> cells;
  for (const SheetLayout& layout : layouts) {
    for (int row = 0; row < layout.ny; ++row) {
      for (int column = 0; column < layout.nx; ++column) {
        // On the 5160, index 4 is row 1, column 1: x is 13.5 + 198 = 211.5 and y is 36 + 72 = 108.
        cells.push_back({layout.x0 + column * layout.dx, layout.y0 + row * layout.dy, label_width, label_height});
      }
    }
  }
  return cells;
}

std::vector<SheetTemplate> BuiltInTemplates() {
  // Label size, then nx ny, the top left corner of the first label and the pitch: inches on
  // Letter, millimetres on A4.
  return {
      Avery(kLetter, "5160", "Address labels, 30 a sheet", 2.625, 1, {3, 10, 0.1875, 0.5, 2.75, 1}),
      Avery(kLetter, "5161", "Address labels, 20 a sheet", 4, 1, {2, 10, 0.15625, 0.5, 4.1875, 1}),
      Avery(kLetter, "5162", "Address labels, 14 a sheet", 4, 4.0 / 3, {2, 7, 0.15625, 5.0 / 6, 4.1875, 4.0 / 3}),
      Avery(kLetter, "5163", "Shipping labels, 10 a sheet", 4, 2, {2, 5, 0.15625, 0.5, 4.1875, 2}),
      Avery(kA4, "L7160", "Address labels, 21 a sheet", 63.5, 38.1, {3, 7, 7.21, 15.15, 66.04, 38.1}),
      Avery(kA4, "L7163", "Address labels, 14 a sheet", 99.1, 38.1, {2, 7, 4.65, 15.15, 101.6, 38.1}),
  };
}

// The pointer returned is into templates, so it lasts only as long as that vector is neither
// changed nor destroyed.
const SheetTemplate* FindTemplate(const std::vector<SheetTemplate>& templates, std::string_view name) {
  std::string wanted = Lower(name);
  for (const SheetTemplate& sheet : templates) {
    if (Lower(sheet.Name()) == wanted) return &sheet;
  }
  return nullptr;
}

const SheetTemplate* NearestTemplate(const std::vector<SheetTemplate>& templates, std::string_view name) {
  // The part is tried first because a bare "5160" is six edits away from "avery 5160", too far for
  // the search below.
  std::string wanted = Lower(name);
  for (const SheetTemplate& sheet : templates) {
    if (Lower(sheet.part) == wanted) return &sheet;
  }
  const SheetTemplate* nearest = nullptr;
  // One above the limit, as the test below is a strict less-than. "Avery 5164" has 10 letters, so
  // up to 3 edits pass; 5160 to 5163 are each one edit away, and the first of them listed wins.
  size_t fewest = wanted.size() / 3 + 1;
  for (const SheetTemplate& sheet : templates) {
    // Levenshtein distance, one row at a time.
    std::string candidate = Lower(sheet.Name());
    std::vector<size_t> row(candidate.size() + 1);
    for (size_t j = 0; j < row.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= wanted.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= candidate.size(); ++j) {
        size_t above = row[j];
        // Before this, row[j] is still the previous row's value (drop a letter of wanted), row[j -
        // 1] is this row's (add one), and diagonal is the previous row's at j - 1 (keep or
        // replace), which would be overwritten had it not been saved.
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (wanted[i - 1] == candidate[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    if (row.back() < fewest) {
      fewest = row.back();
      nearest = &sheet;
    }
  }
  return nearest;
}

CellSequence::Place CellSequence::Next() {
  // Set before the loop so that it survives skipped cells: with the first two cells used, the
  // first call gives cell 2 and still reports a new sheet. If the whole first sheet is used, the
  // loop wraps to cell 0 of the next.
  bool new_sheet = !begun_;
  begun_ = true;
  for (;;) {
    if (next_ >= cells_) {
      next_ = 0;
      first_sheet_ = false;
      new_sheet = true;
    }
    size_t cell = next_++;
    // used_ may be shorter than the sheet; cells beyond its end count as free.
    if (first_sheet_ && cell < used_.size() && used_[cell]) continue;
    return {cell, new_sheet};
  }
}

bool ParseLength(std::string_view text, double& points) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  // All that follows the number must be the unit, so "1in" gives 72 while "1 in" is refused.
  // points is left untouched on failure.
  std::string unit = Lower(std::string_view(end, text.data() + text.size() - end));
  double scale = unit == "" || unit == "pt" ? 1
                 : unit == "in"             ? kPointsPerInch
                 : unit == "mm"             ? kPointsPerMillimetre
                 : unit == "cm"             ? 10 * kPointsPerMillimetre
                 : unit == "pc"             ? 12
                                            : 0;
  if (scale == 0) return false;
  points = value * scale;
  return true;
}

}  // namespace labels
