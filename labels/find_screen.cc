/*
 * Asks for a text, searches the lists on drive B for it and shows the records found fifteen to a
 * page. ShowFindScreen runs from the question to the last page; FoundRow lays out a record and
 * ShowMessage writes the line at the foot. The search is done once, before the first page, so the
 * pages come from one vector, and a letter's index is added to the page's first to find its
 * record.
 */
#include "labels/find_screen.h"

#include <algorithm>

#include "core/files/list_find.h"
#include "core/ports/launcher.h"
#include "core/text/upper_case.h"
#include "core/ui/dialogue.h"
#include "labels/menu_key_wait.h"

namespace labels {
namespace {

constexpr int kHeadingRow = 6;
constexpr int kFirstRow = 7;
// Fifteen rows from row 7 end at row 21, above the message on row 23, and need the letters A to O.
constexpr int kRowsPerPage = 15;
constexpr int kMessageRow = 23;

// Cut or padded to width.
std::string Column(std::string_view text, size_t width) {
  std::string column(text.substr(0, width));
  column.resize(width, ' ');
  return column;
}

std::string Trimmed(std::string_view bytes) {
  size_t end = bytes.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1));
}

// One found record in 76 columns, its bytes as stored (the screen shows code page 437).
std::string FoundRow(const FoundRecord& found) {
  const LabelRecord& record = found.record;
  std::string last = Trimmed(TextOf(record.Get(Field::kLastName)));
  std::string first = Trimmed(TextOf(record.Get(Field::kFirstName)));
  std::string number = std::to_string(found.number);
  // The drive's two characters are dropped from the list's name. The number is set to the right in
  // six columns, and min stops the subtraction from wrapping when it is longer: 15 gets four
  // blanks.
  return Column(found.list.substr(2), 9) + std::string(6 - std::min<size_t>(6, number.size()), ' ') + number + "  " +
         (record.status() == kActive ? "ACTIVE   " : "DELETED  ") +
         Column(first.empty() ? last : last + ", " + first, 26) + " " +
         Column(Trimmed(TextOf(record.Get(Field::kCityState))), 17) + " " + Column(record.Get(Field::kZip), 5);
}

void ShowMessage(Console& console, std::string_view message) {
  console.Locate(kMessageRow, 1);
  console.Write(std::string(Screen::kColumns - 1, ' '));
  console.Locate(kMessageRow, 1);
  console.SetColours(kBrightWhite, kBlue);
  console.Write(message);
  console.SetColours(kYellow, kBlue);
}

}  // namespace

bool ShowFindScreen(Platform& platform) {
  Console& console = platform.console;
  StartScreen(console);
  ShowBanner(console, platform.clock, kFindTitle);
  console.SetColours(kYellow, kBlue);
  console.Locate(3, 1);
  console.WriteLine("A NAME, OR A PART OF AN ADDRESS, CITY, ZIP OR PHONE; ENTER ALONE GOES BACK");
  std::string text = AskTextOnRow(console, "FIND", PromptForm::kQuestion);
  if (text.empty()) return false;
  std::vector<FoundRecord> found = FindInLists(platform.drives, ListsOnDriveB(platform.drives), FoldedBytes(text));
  if (found.empty()) {
    std::string message = "NO RECORD HOLDS " + text + ". PRESS ANY KEY TO GO BACK TO THE MENU";
    // A long text drops the hint first and is then cut to 79 characters: 74 letters make 91 with
    // the short wording, of which 63 letters stay.
    if (message.size() > static_cast<size_t>(Screen::kColumns)) message = "NO RECORD HOLDS " + text + ".";
    ShowMessage(console, message.substr(0, Screen::kColumns - 1));
    WaitMenuKey(console, platform.clock);
    return false;
  }
  for (size_t first = 0; first < found.size(); first += kRowsPerPage) {
    size_t last = std::min(found.size(), first + kRowsPerPage);
    // Rows 6 to 22 are blanked so that a short last page leaves no rows of the page before: 17
    // records show 15, then 2.
    for (int row = kHeadingRow; row < kMessageRow; ++row) {
      console.Locate(row, 1);
      console.Write(std::string(Screen::kColumns - 1, ' '));
    }
    console.Locate(kHeadingRow, 1);
    console.SetColours(kBrightWhite, kBlue);
    console.Write("   LIST     RECORD  STATUS   NAME                       CITY STATE        ZIP");
    for (size_t i = first; i < last; ++i) {
      console.Locate(kFirstRow + static_cast<int>(i - first), 1);
      console.SetColours(kBrightWhite, kBlue);
      console.Write(std::string(1, static_cast<char>('A' + (i - first))) + "  ");
      console.SetColours(kYellow, kBlue);
      console.Write(FoundRow(found[i]));
    }
    bool more = last < found.size();
    std::string count = std::to_string(found.size()) + (found.size() == 1 ? " RECORD" : " RECORDS");
    ShowMessage(console, more ? "RECORDS " + std::to_string(first + 1) + " TO " + std::to_string(last) + " OF " +
                                    std::to_string(found.size()) + ". ENTER FOR MORE, ESC TO GO BACK"
                              : count + " FOUND. ANY OTHER KEY GOES BACK TO THE MENU");
    console.Locate(kMessageRow + 1, 1);
    console.Write("A LETTER OPENS ITS RECORD IN LABENTRY");
    Key key = WaitMenuKey(console, platform.clock);
    // The loop's step still runs, so an extended key acts as Enter does: it shows the next page,
    // or leaves after the last one.
    if (key.extended) continue;
    // Escape lies below A and wraps past the range, so it falls through to the test after this
    // one. A letter beyond the page's last row does the same.
    if (auto index = static_cast<size_t>(Upper(static_cast<char>(key.code)) - 'A'); index < last - first) {
      const FoundRecord& chosen = found[first + index];
      platform.launcher.Start("labentry", {chosen.list, kMenuProgram, std::to_string(chosen.number)});
      return true;
    }
    if (key.code == kKeyEscape || !more) return false;
  }
  return false;
}

}  // namespace labels
