// The menu's find screen: asks for a text and shows every record of the lists on drive B
// that holds it (lablist's find), a page at a time, each under a letter that opens labentry
// on its list with the record fetched (the third start-up value). The text is typed as every
// prompt types it, a letter code page 437 lacks as its transliteration (so "søren" finds
// SOREN). Enter alone, or Escape at a page, goes back.
#pragma once

#include "core/ports/platform.h"

namespace labels {

constexpr std::string_view kFindTitle = "      FIND A NAME IN THE LISTS      ";

// A failure of drive B reaches the caller. Returns true when it started labentry.
bool ShowFindScreen(Platform& platform);

}  // namespace labels
