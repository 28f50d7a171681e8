// An Intelligent Mail barcode drawn black on the page as one run of 65 glyphs of a small font
// of four glyphs, one per bar kind (full, ascender, descender, tracker), each a filled
// rectangle of that kind's bar as zint laid it out, in points. A PDF holds the font once and
// each barcode as one line of text placed bar by bar, in place of 65 rectangles.
#pragma once

#include <cairo.h>

#include "labpdf/intelligent_mail.h"

namespace labels {

// left and top, in points, are where the bars begin: the clear zones lie outside them.
void DrawImb(cairo_t* page, const ImbSymbol& symbol, double left, double top);

}  // namespace labels
