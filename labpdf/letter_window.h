// Where a letter's address block goes: in the window of its envelope, or at the top left as
// in a business letter. All lengths in points from the page's top left corner.
//
// A sheet folded in three rests in its envelope on its lower fold, with the top panel (the
// address) facing the window and free to slide sideways. The part of the page that shows
// through the window whatever the slide is the window's height measured up from the fold
// and the window's width less the slide:
//
//   --window 10   US #10 window envelope, 9 1/2 x 4 1/8 in, window 4 1/2 x 1 1/8 in, 7/8 in
//                 from the left and 1/2 in from the bottom; a Letter sheet folded at 3 2/3 in
//                 and 7 1/3 in rests on the fold at 3 2/3 in and slides 1 in sideways
//                 (8 1/2 in in 9 1/2 in). The window shows the page from 2 1/24 to
//                 3 1/6 in from the top and 7/8 to 4 3/8 in from the left. The block is set
//                 1/8 in inside it left and right and 1/16 in top and bottom: from 1 in to
//                 4 1/4 in across and from 2 5/48 in down, 1 in high, barcode included.
//   --window dl-a DIN 5008 form A on A4 in a DL window envelope (220 x 110 mm, window
//   --window dl-b 90 x 45 mm, 20 mm from the left and 15 mm from the bottom). The address
//                 field is 85 x 45 mm, 20 mm from the left, its top 27 mm (form A) or
//                 45 mm (form B) from the top: a return zone of 17.7 mm, whose last line
//                 holds the return address as one line, then the address zone of 27.3 mm,
//                 up to 6 lines from 25 mm from the left. The sheet, folded at 87 and 192 mm
//                 (A) or 105 and 210 mm (B), rests on its first fold and slides 10 mm, so
//                 the window shows the field's full height and 20 to 100 mm across.
//   no window     the block at the top margin, at the left.
//
// Fold marks are drawn at the folds in the left margin, with a punch mark at the middle of
// an A4 sheet. The body of the first page starts below the block (two lines of space).
#pragma once

#include <string_view>
#include <vector>

#include "labpdf/paper.h"

namespace labels {

enum class LetterWindow { kNone, kUs10, kDinA, kDinB };

struct PageRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct LetterPlacement {
  PageRect window = {};             // what shows through the window at any slide; empty without one
  PageRect address = {};            // where the block (and its barcode) is set
  size_t address_lines = 0;         // at most, at the full text size
  double return_line_baseline = 0;  // the DIN return line's; 0 for none
  double body_top = 0;              // the first page's body, when the block does not reach it
  std::vector<double> fold_marks = {};
  double punch_mark = 0;  // 0 for none
};

// The window of a name: "10", "dl" (form B), "dl-a", "dl-b" in any case; false for another.
bool WindowNamed(std::string_view name, LetterWindow& window);
// The paper a window's letters are on: Letter for 10, A4 for the DIN forms.
const Paper& WindowPaper(LetterWindow window);
// The placement on paper of the width given with margin all round.
LetterPlacement PlacementOf(LetterWindow window, double width, double margin);

}  // namespace labels
