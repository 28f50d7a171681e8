// One line of UTF-8 text drawn in DejaVu Sans Mono, one glyph per cell of the font's advance.
#pragma once

#include <cairo.h>

#include <string>

#include "labpdf/mono_font.h"

namespace labels {

void DrawUtf8Line(cairo_t* page, MonoFont& font, double x, double baseline, double size, const std::string& utf8);

}  // namespace labels
