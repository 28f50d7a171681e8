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

struct SheetTemplate {
  std::string brand, part, description;
  std::string paper;  // "US Letter", "A4", or the size in points
  double page_width = 0, page_height = 0;
  double label_width = 0, label_height = 0;
  std::vector<SheetLayout> layouts;

  std::string Name() const { return brand + " " + part; }
  std::vector<CellRect> Cells() const;
};

// Avery 5160, 5161, 5162, 5163 (US Letter) and L7160, L7163 (A4), as the makers give them.
std::vector<SheetTemplate> BuiltInTemplates();

// The template named "BRAND PART", in any case; nullptr when there is none.
const SheetTemplate* FindTemplate(const std::vector<SheetTemplate>& templates, std::string_view name);

// A gLabels length: a number with the unit "pt", "in", "mm", "cm" or "pc" (none: points),
// in points; nothing when it is not one.
bool ParseLength(std::string_view text, double& points);

}  // namespace labels
