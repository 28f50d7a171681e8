// The entry form of labentry: its drawing and the places values are written into.
#pragma once

#include <string_view>

#include "core/ports/clock.h"
#include "core/ports/console.h"

namespace labels {

constexpr std::string_view kEntryTitle = "       L A B E L S  I N P U T       ";

struct FormPlace {
  int row;
  int column;
};

constexpr FormPlace kRequestCell{4, 9};
constexpr FormPlace kNumberCell{4, 19};
constexpr FormPlace kTransactionCount{4, 77};
constexpr FormPlace kStatusWord{13, 37};
constexpr FormPlace kHighestRecord{23, 77};
constexpr FormPlace kErrorLine{24, 1};

// Status words, 7 characters each.
constexpr std::string_view kAdded = "ADDED  ";
constexpr std::string_view kChanged = "CHANGED";
constexpr std::string_view kDeletedWord = "DELETED";
constexpr std::string_view kActiveWord = "ACTIVE ";
constexpr std::string_view kInvalid = "INVALID";

// Clears the screen to blue with a red border and draws the banner, the label file name
// (ending in column 80), the boxes, the labels and the legend. Leaves the colours at yellow
// on black.
void DrawEntryForm(Console& console, Clock& clock, std::string_view label_file_name);

// A number right-justified in the 4 columns starting at place; a longer one ends in the
// same column.
void ShowNumberAt(Console& console, FormPlace place, double value);
// Text at place.
void ShowAt(Console& console, FormPlace place, std::string_view text);
// A note on row 24 in place of what it showed, cut to 79 columns: text in the last column
// would move the cursor past the row, and a longer text would wrap and scroll the form.
void ShowNote(Console& console, std::string_view text);
// Takes a note off row 24, the cursor left where it was.
void ClearNote(Console& console);

}  // namespace labels
