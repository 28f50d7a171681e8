// A sheet of labels: its page size, the size of one label and where the labels sit, all in
// points, as gLabels describes a template. A template has one or more layouts, each a grid of
// nx by ny labels whose first one has its top left corner at (x0, y0), the next ones dx to the
// right and dy further down. Cells are numbered layout by layout, across and then down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace labels {

struct CellRect {
  double x = 0, y = 0, width = 0, height = 0;  // points from the top left corner of the sheet
};

struct SheetLayout {
  int nx = 1, ny = 1;
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

constexpr double kDefaultMarkupMargin = 4.5;

struct SheetTemplate {
  std::string brand, part, description;
  std::string paper;  // "US Letter", "A4", or the size in points
  double page_width = 0, page_height = 0;
  double label_width = 0, label_height = 0;
  // How far text keeps from a label's edges (gLabels' Markup-margin; 1/16 in when not given).
  double markup_margin = kDefaultMarkupMargin;
  std::vector<SheetLayout> layouts;

  std::string Name() const { return brand + " " + part; }
  std::vector<CellRect> Cells() const;
};

// Avery 5160, 5161, 5162, 5163 (US Letter) and L7160, L7163 (A4), as the makers give them.
std::vector<SheetTemplate> BuiltInTemplates();

// The template named "BRAND PART", in any case; nullptr when there is none.
const SheetTemplate* FindTemplate(const std::vector<SheetTemplate>& templates, std::string_view name);

// The template whose name is nearest to name, for a name that matches none: one whose part is
// name in any case ("5160" gives "Avery 5160"), else the one fewest letters away when that is
// at most a third of the name's length; nullptr when none is near.
const SheetTemplate* NearestTemplate(const std::vector<SheetTemplate>& templates, std::string_view name);

// The cells labels go into, sheet after sheet: every cell in order, except that the cells
// of the first sheet marked used (cell 1 first) are passed over.
class CellSequence {
 public:
  CellSequence(size_t cells_per_sheet, std::vector<bool> used_on_first_sheet)
      : cells_(cells_per_sheet), used_(std::move(used_on_first_sheet)) {}
  struct Place {
    size_t cell;     // from 0
    bool new_sheet;  // the first cell of a sheet not begun yet
  };
  Place Next();

 private:
  size_t cells_;
  std::vector<bool> used_;
  size_t next_ = 0;
  bool first_sheet_ = true, begun_ = false;
};

// A gLabels length: a number with the unit "pt", "in", "mm", "cm" or "pc" (none: points),
// in points; nothing when it is not one.
bool ParseLength(std::string_view text, double& points);

}  // namespace labels
