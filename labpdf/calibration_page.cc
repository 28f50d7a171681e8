#include "labpdf/calibration_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "labpdf/paper.h"

namespace labels {
namespace {

constexpr double kCross = 6;  // half the length of a centre cross's arms
constexpr double kTextSize = 9;

// A ruler along one axis from kRulerStart to length: inch marks (every 1/8 in, numbered every
// inch) on one side, millimetre marks (numbered every 10 mm) on the other.
void Ruler(cairo_t* cr, TextFont& font, bool horizontal, double across, double length) {
  auto mark = [&](double along, double from, double to) {
    double x0 = horizontal ? kRulerStart + along : across + from, y0 = horizontal ? across + from : kRulerStart + along;
    double x1 = horizontal ? kRulerStart + along : across + to, y1 = horizontal ? across + to : kRulerStart + along;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  };
  cairo_set_line_width(cr, 0.3);
  mark(0, 0, 0);
  cairo_move_to(cr, horizontal ? kRulerStart : across, horizontal ? across : kRulerStart);
  cairo_line_to(cr, horizontal ? kRulerStart + length : across, horizontal ? across : kRulerStart + length);
  for (int eighth = 0; eighth * kPointsPerInch / 8 <= length; ++eighth) {
    double along = eighth * kPointsPerInch / 8;
    double size = eighth % 8 == 0 ? 10 : eighth % 4 == 0 ? 7 : eighth % 2 == 0 ? 5 : 3;
    mark(along, -size, 0);
    if (eighth % 8 == 0) {
      std::string number = std::to_string(eighth / 8);
      if (horizontal)
        font.Add(number, kRulerStart + along + 1.5, across - 4, 6);
      else
        font.Add(number, across - 4 - font.Width(number, 6), kRulerStart + along - 1.5, 6);
    }
  }
  for (int millimetre = 0; millimetre * kPointsPerMillimetre <= length; ++millimetre) {
    double along = millimetre * kPointsPerMillimetre;
    double size = millimetre % 10 == 0 ? 10 : millimetre % 5 == 0 ? 6 : 3;
    mark(along, 0, size);
    if (millimetre % 10 == 0 && millimetre > 0) {
      std::string number = std::to_string(millimetre);
      if (horizontal)
        font.Add(number, kRulerStart + along + 1.5, across + 10, 6);
      else
        font.Add(number, across + 4, kRulerStart + along - 1.5, 6);
    }
  }
  cairo_stroke(cr);
}

}  // namespace

void DrawCalibrationPage(const SheetTemplate& sheet, TextFont& font, PageOutput& output) {
  cairo_t* cr = output.BeginPage(sheet.page_width, sheet.page_height);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  for (const CellRect& cell : sheet.Cells()) {
    cairo_rectangle(cr, cell.x, cell.y, cell.width, cell.height);
    double x = cell.x + cell.width / 2, y = cell.y + cell.height / 2;
    cairo_move_to(cr, x - kCross, y);
    cairo_line_to(cr, x + kCross, y);
    cairo_move_to(cr, x, y - kCross);
    cairo_line_to(cr, x, y + kCross);
  }
  cairo_stroke(cr);

  // The rulers cross the middle of the page; the instructions stand in a white box in the
  // quarter left of and above them, set small enough to stay there.
  double middle_y = sheet.page_height / 2, middle_x = sheet.page_width / 2;
  Ruler(cr, font, true, middle_y, std::floor((sheet.page_width - 2 * kRulerStart) / 9) * 9);
  Ruler(cr, font, false, middle_x, std::floor((sheet.page_height - 2 * kRulerStart) / 9) * 9);
  const std::vector<std::string> lines = {
      "Calibration page for " + sheet.Name(),
      "Print this page at actual size (100 %, no \"fit to page\"), on plain paper.",
      "1. Hold it over a sheet of labels against the light: each cross should be",
      "   at the centre of its label.",
      "2. Measure from the paper's left edge to the horizontal ruler's 0: the",
      "   difference from 0.5 in is the offset X (too far right: negative).",
      "   From the top edge to the vertical ruler's 0 gives Y (too low: negative).",
      "3. If a ruler's 7 in (180 mm) mark lands elsewhere, the scale is the length",
      "   meant divided by the length measured, from the ruler's 0.",
      "4. Save it:  labpdf --offset X,Y --scale SX,SY --save-calibration PRINTER",
      "   (e.g. --offset 0.04in,-1mm), then print with --profile PRINTER",
      "   or LABELS_PROFILE=PRINTER. Check with a new calibration page.",
  };
  double widest = 0;
  for (const std::string& text : lines) widest = std::max(widest, font.Width(text, 1));
  double size = std::min(kTextSize, (middle_x - 24 - kUnprintableEdge - 12) / widest);
  double line = size * 1.3, width = widest * size;
  double box_x = middle_x - 24 - width - 12, box_y = kRulerStart + 24;
  double box_height = static_cast<double>(lines.size()) * line + 12;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, box_x, box_y, width + 12, box_height);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  double baseline = box_y + 6 + size * TextFont::kAscent;
  for (size_t i = 0; i < lines.size(); ++i) {
    font.Add(lines[i], box_x + 6, baseline, size, i == 0);
    baseline += line;
  }
  font.DrawAdded(cr);
  output.EndPage();
}

}  // namespace labels
