// The menu's find screen: asks for a text and shows every record of the lists on drive B
// that holds it (lablist's find), a page at a time, so the operator knows which list and
// record number to fetch in labentry. Enter alone, or Escape at a page, goes back.
#pragma once

#include "core/ports/platform.h"

namespace labels {

constexpr std::string_view kFindTitle = "      FIND A NAME IN THE LISTS      ";

// A failure of drive B reaches the caller.
void ShowFindScreen(Platform& platform);

}  // namespace labels
