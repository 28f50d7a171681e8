// A text too long for its field, kept as well as it can be: cut at the last blank or hyphen
// within the field when what is kept has at least 8 characters ("Kierkegaard-Hansen" in 13
// gives "Kierkegaard"), else at the field's width ("Dubois-Lefèvre" gives "Dubois-Lefèvr"),
// and never ending on a blank, a hyphen or a comma. Widths count bytes, as a record stores them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace labels {

constexpr size_t kShortestWordCut = 8;

// The text cut to width as above; the text itself when it fits.
std::string ShortenedText(std::string_view text, size_t width);

// Where a line too long for width breaks onto a next line: the last blank at which the
// first part fits, or npos when there is none.
size_t LineBreakAt(std::string_view text, size_t width);

}  // namespace labels
