#include "labentry/entry_form.h"

#include <string>

#include "common/dialogue.h"
#include "common/number_format.h"
#include "labentry/entry_toggles.h"

namespace labels {
namespace {

void Put(Console& console, uint8_t fg, uint8_t bg, std::string_view text) {
  console.SetColours(fg, bg);
  console.Write(text);
}

std::string Blanks(size_t count) { return std::string(count, ' '); }

}  // namespace

void DrawEntryForm(Console& console, Clock& clock, std::string_view label_file_name) {
  StartScreen(console);
  ShowBanner(console, clock, kEntryTitle);

  std::string_view shown = label_file_name.substr(0, 80);
  console.Locate(2, 81 - static_cast<int>(shown.size()));
  Put(console, kBlack, kGrey, shown);

  console.Locate(4, 1);
  Put(console, kYellow, kBlue, "REQUEST=");
  Put(console, kBlack, kBlack, " ");
  Put(console, kYellow, kBlue, " NUMBER ");
  Put(console, kBlack, kBlack, Blanks(4));
  Put(console, kYellow, kBlue, Blanks(42) + "TRANSACTION ");
  Put(console, kBlack, kBlack, Blanks(4));

  console.Locate(5, 34);
  Put(console, kYellow, kBlue, "FIRST NAME");
  console.Locate(6, 9);
  Put(console, kYellow, kBlue, "LAST NAME  ");
  Put(console, kYellow, kBlack, Blanks(13));
  Put(console, kYellow, kBlue, " ");
  Put(console, kYellow, kBlack, Blanks(27));
  console.Locate(7, 9);
  Put(console, kYellow, kBlue, "ADD# 1     ");
  Put(console, kYellow, kBlack, Blanks(41));
  console.Locate(8, 9);
  Put(console, kYellow, kBlue, "ADD# 2     ");
  Put(console, kYellow, kBlack, Blanks(41));
  console.Locate(9, 9);
  Put(console, kYellow, kBlue, "CITY STATE ");
  Put(console, kYellow, kBlack, Blanks(31));
  Put(console, kYellow, kBlue, Blanks(10) + "  ZIP  ");
  Put(console, kYellow, kBlack, Blanks(5));
  console.Locate(11, 9);
  Put(console, kYellow, kBlue, "PHONE      ");
  Put(console, kYellow, kBlack, Blanks(3));
  Put(console, kYellow, kBlue, " ");
  Put(console, kYellow, kBlack, Blanks(7));
  console.Locate(13, 30);
  Put(console, kYellow, kBlue, "STATUS ");
  Put(console, kBlack, kBlack, Blanks(7));
  console.Locate(23, 62);
  Put(console, kYellow, kBlue, "HIGHEST RECORD ");
  Put(console, kYellow, kBlack, Blanks(4));

  console.SetColours(kYellow, kBlue);
  const char* const requests[] = {
      "VALID REQUESTS", " ", "A= ADD", "F= FETCH (MUST FETCH BEFORE DOING CHANGE OR DELETE)", "C= CHANGE",
      "D= DELETE", "X= EXIT PROGRAM",
  };
  int row = 16;
  for (const char* line : requests) {
    console.Locate(row++, 1);
    console.Write(line);
  }
  console.Locate(25, 1);
  Put(console, kGrey, kBlue, kLegend);
  console.SetColours(kYellow, kBlack);
}

void ShowNumberAt(Console& console, FormPlace place, double value) {
  // A number of five or more digits (a record number above 9999) grows to the left, so that
  // it still ends in the place's last column.
  std::string text = Hashes(value);
  ShowAt(console, {place.row, place.column + 4 - static_cast<int>(text.size())}, text);
}

void ShowAt(Console& console, FormPlace place, std::string_view text) {
  console.Locate(place.row, place.column);
  console.Write(text);
}

void ShowNote(Console& console, std::string_view text) {
  constexpr size_t kNoteColumns = Screen::kColumns - 1;
  console.SetColours(kYellow, kBlue);
  ShowAt(console, kErrorLine, std::string(kNoteColumns, ' '));
  ShowAt(console, kErrorLine, text.substr(0, kNoteColumns));
  console.SetColours(kYellow, kBlack);
}

}  // namespace labels
