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

// A ruler along one axis, from kRulerStart on: its marks stand across the line at across.
struct Ruler {
  cairo_t* cr;
  TextFont& font;
  bool horizontal;
  double across;

  // A mark at along from the ruler's start, from from to to across the line.
  void Mark(double along, double from, double to) const {
    double x = horizontal ? kRulerStart + along : across, y = horizontal ? across : kRulerStart + along;
    cairo_move_to(cr, horizontal ? x : x + from, horizontal ? y + from : y);
    cairo_line_to(cr, horizontal ? x : x + to, horizontal ? y + to : y);
  }
  // A mark's number: above or left of the line (before), below or right of it (after).
  void Number(int number, double along, bool before) const {
    std::string text = std::to_string(number);
    double x = horizontal ? kRulerStart + along + 1.5 : before ? across - 4 - font.Width(text, 6) : across + 4;
    double y = horizontal ? (before ? across - 4 : across + 10) : kRulerStart + along - 1.5;
    font.Add(text, x, y, 6);
  }
  // Inch marks every 1/8 in on one side (numbered every inch), millimetre marks on the other
  // (numbered every 10 mm), up to length.
  void Draw(double length) const {
    cairo_set_line_width(cr, 0.3);
    cairo_move_to(cr, horizontal ? kRulerStart : across, horizontal ? across : kRulerStart);
    cairo_line_to(cr, horizontal ? kRulerStart + length : across, horizontal ? across : kRulerStart + length);
    for (int eighth = 0; eighth * kPointsPerInch / 8 <= length; ++eighth) {
      double along = eighth * kPointsPerInch / 8;
      Mark(along, -(eighth % 8 == 0 ? 10 : eighth % 4 == 0 ? 7 : eighth % 2 == 0 ? 5 : 3), 0);
      if (eighth % 8 == 0) Number(eighth / 8, along, true);
    }
    for (int millimetre = 0; millimetre * kPointsPerMillimetre <= length; ++millimetre) {
      double along = millimetre * kPointsPerMillimetre;
      Mark(along, 0, millimetre % 10 == 0 ? 10 : millimetre % 5 == 0 ? 6 : 3);
      if (millimetre % 10 == 0 && millimetre > 0) Number(millimetre, along, false);
    }
    cairo_stroke(cr);
  }
};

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
  Ruler{cr, font, true, middle_y}.Draw(std::floor((sheet.page_width - 2 * kRulerStart) / 9) * 9);
  Ruler{cr, font, false, middle_x}.Draw(std::floor((sheet.page_height - 2 * kRulerStart) / 9) * 9);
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
