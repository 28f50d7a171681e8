// The calibration page of a sheet: each cell's outline and a cross at its centre, two rulers
// (inches above, millimetres below the horizontal one; inches left, millimetres right of the
// vertical one) whose zero marks stand 0.5 in from the left and from the top edge, and the
// instructions for measuring a printed copy and saving the correction.
#pragma once

#include "labpdf/page_output.h"
#include "labpdf/sheet_template.h"
#include "labpdf/text_font.h"

namespace labels {

constexpr double kRulerStart = 36;  // 0.5 in from the edge

void DrawCalibrationPage(const SheetTemplate& sheet, TextFont& font, PageOutput& output);

}  // namespace labels
