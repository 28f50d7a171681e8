// An Intelligent Mail barcode drawn as vector rectangles, one per bar, black on the page.
#pragma once

#include <cairo.h>

#include "labpdf/intelligent_mail.h"

namespace labels {

// left and top, in points, are where the bars begin: the clear zones lie outside them.
void DrawImb(cairo_t* page, const ImbSymbol& symbol, double left, double top);

}  // namespace labels
