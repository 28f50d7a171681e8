/*
 * Turns a window's name into fixed page geometry in points: the area that shows, the address
 * block, the start of the body and the fold marks. A name goes through WindowNamed, WindowPaper
 * gives the sheet for the result, and PlacementOf picks Us10, Din or a plain block at the margins.
 * Nothing is stored between calls.
 */
#include "labpdf/letter_window.h"

#include <algorithm>

#include "core/text/upper_case.h"

namespace labels {
namespace {

constexpr double kInch = kPointsPerInch;

// A sheet folded in three, its top panel showing: the window's part of the page.
PageRect WindowOnPage(double fold, double window_left, double window_bottom, double window_width, double window_height,
                      double slide) {
  // The slide narrows the width but leaves x alone: pushed right, the sheet loses the far end of
  // the strip, not its start. For the #10 window y is 264 - 36 - 81 = 147 points.
  return {window_left, fold - window_bottom - window_height, window_width - slide, window_height};
}

LetterPlacement Us10(double margin) {
  double fold = 11 * kInch / 3;
  LetterPlacement placement{
      .window = WindowOnPage(fold, 0.875 * kInch, 0.5 * kInch, 4.5 * kInch, 1.125 * kInch, 9.5 * kInch - 8.5 * kInch),
      .address_lines = 5};
  const PageRect& window = placement.window;
  placement.address = {window.x + kInch / 8, window.y + kInch / 16, window.width - kInch / 4,
                       window.height - kInch / 8};
  // With a margin of 1 in this is 147 + 81 + 24 = 252 points; a margin beyond that wins.
  placement.body_top = std::max(window.y + window.height + kInch / 3, margin);
  placement.fold_marks = {fold, 2 * fold};
  return placement;
}

LetterPlacement Din(double field_top, std::vector<double> folds) {
  // Reads folds[0], so folds must not be empty and is moved from only further down.
  LetterPlacement placement{.window = WindowOnPage(folds[0], 20 * kMm, 15 * kMm, 90 * kMm, 45 * kMm, 10 * kMm),
                            .address_lines = 6};
  double zone_top = field_top + 17.7 * kMm;
  // From 25 mm to 2 mm short of the window's right edge at 100 mm: 73 mm.
  placement.address = {25 * kMm, zone_top, placement.window.x + placement.window.width - 2 * kMm - 25 * kMm,
                       field_top + 45 * kMm - zone_top};
  placement.return_line_baseline = zone_top - 1.2 * kMm;
  placement.body_top = field_top + 45 * kMm + 8.46 * kMm;
  placement.fold_marks = std::move(folds);
  placement.punch_mark = 148.5 * kMm;
  return placement;
}

}  // namespace

bool WindowNamed(std::string_view name, LetterWindow& window) {
  std::string upper = Upper(name);
  if (upper == "10") {
    window = LetterWindow::kUs10;
  } else if (upper == "DL-A") {
    window = LetterWindow::kDinA;
  } else if (upper == "DL" || upper == "DL-B") {
    window = LetterWindow::kDinB;
  } else {
    return false;
  }
  return true;
}

// kNone gives A4 as well, so ReadPage asks only once a name has matched.
const Paper& WindowPaper(LetterWindow window) { return *FindPaper(window == LetterWindow::kUs10 ? "US-Letter" : "A4"); }

LetterPlacement PlacementOf(LetterWindow window, double width, double margin) {
  switch (window) {
    case LetterWindow::kUs10:
      return Us10(margin);
    case LetterWindow::kDinA:
      return Din(27 * kMm, {87 * kMm, 192 * kMm});
    case LetterWindow::kDinB:
      return Din(45 * kMm, {105 * kMm, 210 * kMm});
    case LetterWindow::kNone:
      break;
  }
  // Six lines of the block's size, as wide as half the text.
  return {.address = {margin, margin, (width - 2 * margin) / 2, 6 * 12}, .address_lines = 6, .body_top = margin};
}

}  // namespace labels
