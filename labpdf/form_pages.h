// The forms of continuous stock drawn as pages: each page of the ESC/P page model becomes one
// page of its stock (8.5 or 14 7/8 in wide, 11 in long), every glyph at its place in true size. Glyphs are 10 points
// high in every pitch (condensed glyphs are narrower, not smaller, as on a dot-matrix printer), with the baseline 9
// points below the top of the 12-point line.
#pragma once

#include "labpdf/escp_page_model.h"
#include "labpdf/mono_font.h"
#include "labpdf/page_output.h"
#include "labpdf/paper.h"

namespace labels {

constexpr double kGlyphHeight = 10;
constexpr double kBaselineBelowTop = 9;

void DrawForm(const EscpPage& page, MonoFont& font, PageOutput& output);

// A form on a page of paper: scaled as a whole (never enlarged) to fit inside margin on every
// side, its top left corner at the margins.
constexpr double kFormMargin = 36;
void DrawFormToFit(const EscpPage& page, MonoFont& font, PageOutput& output, double paper_width, double paper_height,
                   double margin);

}  // namespace labels
