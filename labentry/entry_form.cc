/*
 * Draws the entry form and writes the values and notes that change on it. DrawEntryForm lays down
 * the banner, the file's name, the empty boxes and the fixed texts; the Show functions then write
 * over single places. The console keeps the colours between calls: DrawEntryForm and ShowNote
 * leave yellow on black, and ShowAt and ShowNumberAt write in whatever is set.
 */
#include "labentry/entry_form.h"

#include <string>

#include "core/text/number_format.h"
#include "core/ui/dialogue.h"
#include "labentry/entry_fields.h"
#include "labentry/entry_toggles.h"

namespace labels {
namespace {

// A fixed piece of the form: a label, or the black box of a value the program writes.
struct FormText {
  int row;
  int column;
  uint8_t fg;
  uint8_t bg;
  std::string_view text;
};

constexpr FormText kFormTexts[] = {
    {4, 1, kYellow, kBlue, "REQUEST="},
    {4, 9, kBlack, kBlack, " "},
    {4, 11, kYellow, kBlue, "NUMBER"},
    {4, 18, kBlack, kBlack, "    "},
    {4, 64, kYellow, kBlue, "TRANSACTION"},
    {4, 76, kBlack, kBlack, "    "},
    {5, 34, kYellow, kBlue, "FIRST NAME"},
    {6, 9, kYellow, kBlue, "LAST NAME"},
    {7, 9, kYellow, kBlue, "ADD# 1"},
    {8, 9, kYellow, kBlue, "ADD# 2"},
    {9, 9, kYellow, kBlue, "CITY STATE"},
    {9, 63, kYellow, kBlue, "ZIP"},
    {11, 9, kYellow, kBlue, "PHONE"},
    {13, 30, kYellow, kBlue, "STATUS"},
    {13, 37, kBlack, kBlack, "       "},
    {16, 1, kYellow, kBlue, "VALID REQUESTS"},
    {18, 1, kYellow, kBlue, "A= ADD"},
    {19, 1, kYellow, kBlue, "F= FETCH (MUST FETCH BEFORE DOING CHANGE OR DELETE)"},
    {20, 1, kYellow, kBlue, "C= CHANGE"},
    {21, 1, kYellow, kBlue, "D= DELETE"},
    {22, 1, kYellow, kBlue, "X= EXIT PROGRAM"},
    {23, 62, kYellow, kBlue, "HIGHEST RECORD"},
    {23, 77, kYellow, kBlack, "    "},
    {25, 1, kGrey, kBlue, kLegend},
};

void Put(Console& console, uint8_t fg, uint8_t bg, std::string_view text) {
  console.SetColours(fg, bg);
  console.Write(text);
}

}  // namespace

void DrawEntryForm(Console& console, Clock& clock, std::string_view label_file_name) {
  StartScreen(console);
  ShowBanner(console, clock, kEntryTitle);

  std::string_view shown = label_file_name.substr(0, 80);
  // Ends the name in column 80: one of 12 characters starts at 69. The cut to 80 keeps the start
  // from falling below column 1.
  console.Locate(2, 81 - static_cast<int>(shown.size()));
  Put(console, kBlack, kGrey, shown);

  for (int step = 0; step < kEntryFieldCount; ++step) {
    const EntryField& entry = EntryFieldAt(step);
    console.Locate(entry.row, entry.column);
    Put(console, kYellow, kBlack, std::string(static_cast<size_t>(entry.width), ' '));
  }
  // The screen starts as blanks on blue, so the labels need not write their blanks.
  for (const FormText& text : kFormTexts) {
    console.Locate(text.row, text.column);
    Put(console, text.fg, text.bg, text.text);
  }
  console.SetColours(kYellow, kBlack);
}

void ShowNumberAt(Console& console, FormPlace place, double value) {
  // A number of five or more digits (a record number above 9999) grows to the left, so that
  // it still ends in the place's last column.
  std::string text = Hashes(value);
  // A place is four columns wide, so four characters start at its own column and five, as in
  // 12345, one column before it.
  ShowAt(console, {place.row, place.column + 4 - static_cast<int>(text.size())}, text);
}

void ShowAt(Console& console, FormPlace place, std::string_view text) {
  console.Locate(place.row, place.column);
  console.Write(text);
}

void ShowNote(Console& console, std::string_view text) {
  constexpr size_t kNoteColumns = Screen::kColumns - 1;
  console.SetColours(kYellow, kBlue);
  // Blanks go first, so that a short note leaves nothing of a longer one behind it.
  ShowAt(console, kErrorLine, std::string(kNoteColumns, ' '));
  ShowAt(console, kErrorLine, text.substr(0, kNoteColumns));
  console.SetColours(kYellow, kBlack);
}

// Looks at the same columns ShowNote writes, and does nothing when they are blank. Otherwise the
// cursor's place and visibility are saved first and put back after, because ShowNote moves the
// cursor and the operator may be typing in a field.
void ClearNote(Console& console) {
  const Screen& screen = console.screen();
  bool shown = false;
  for (int column = 1; column < Screen::kColumns && !shown; ++column)
    shown = screen.At(kErrorLine.row, column).ch != ' ';
  if (!shown) return;
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  const bool visible = screen.CursorVisible();
  ShowNote(console, "");
  console.Locate(row, column);
  console.ShowCursor(visible);
}

}  // namespace labels
