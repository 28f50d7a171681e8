/*
 * Offers the label files for choice, in two ways. ChooseLabelFile draws its own screen and reads
 * the keys itself, from a list of files the caller hands in, while ChooseList reads the files'
 * status and leaves the picking to PickOne. Both turn the chosen index into a name with its drive,
 * and both ask again after a file that does not exist, unless ChooseList is told to take it.
 */
#include "labels/file_choice.h"

#include <cctype>

#include "core/ui/dialogue.h"
#include "labels/labels_menu.h"
#include "labels/menu_key_wait.h"
#include "labels/menu_screen.h"

namespace labels {
namespace {

constexpr int kHeadingRow = 3;
constexpr int kFirstFileRow = 6;
constexpr int kListColumn = 12;
constexpr int kPromptRow = 20;
constexpr int kMessageRow = 22;

void ShowFiles(Console& console, Clock& clock, const std::vector<LabelFileStatus>& files) {
  StartScreen(console);
  ShowBanner(console, clock, kMenuTitle);
  console.SetColours(kYellow, kBlue);
  console.Locate(kHeadingRow, kListColumn);
  console.Write("CHOOSE THE LABEL FILE TO ENTER");
  for (size_t i = 0; i < files.size(); ++i) {
    console.Locate(kFirstFileRow + static_cast<int>(i), kListColumn);
    console.SetColours(kBrightWhite, kBlue);
    console.Write(std::string(1, static_cast<char>('A' + i)));
    console.SetColours(kYellow, kBlue);
    console.Write("   " + DescribeLabelFile(files[i]));
  }
  console.Locate(kPromptRow, kListColumn);
  console.Write("PRESS THE LETTER OF A LABEL FILE, OR ESC TO GO BACK ");
}

void ShowMessage(Console& console, const std::string& message) {
  // The cursor is put back where it was, at the end of the prompt, after the message is written.
  int row = console.CursorRow();
  int column = console.CursorColumn();
  console.Locate(kMessageRow, 1);
  console.SetColours(kBrightWhite, kBlue);
  console.Write(std::string(Screen::kColumns, ' '));
  console.Locate(kMessageRow, kListColumn);
  console.Write(message);
  console.SetColours(kYellow, kBlue);
  console.Locate(row, column);
}

}  // namespace

std::optional<std::string> ChooseLabelFile(Console& console, Clock& clock, const std::vector<LabelFileStatus>& files) {
  ShowFiles(console, clock, files);
  for (;;) {
    Key key = WaitMenuKey(console, clock);
    if (!key.extended && key.code == kKeyEscape) return std::nullopt;
    // An extended key is given files.size(), the first index out of range, and a key below A wraps
    // to a huge one, so the single test below refuses both.
    size_t index = key.extended ? files.size() : static_cast<size_t>(std::toupper(key.code) - 'A');
    if (index >= files.size()) {
      console.Beep();
      continue;
    }
    if (files[index].exists) return "B:" + files[index].name;
    console.Beep();
    ShowMessage(console, files[index].name + " DOES NOT EXIST YET: CREATE IT WITH CHOICE 5");
  }
}

std::optional<std::string> ChooseList(Platform& platform, std::string_view words, std::string_view heading,
                                      bool missing_too) {
  std::vector<LabelFileStatus> files = ReadLabelFileStatus(platform.drives);
  std::vector<std::string> rows;
  for (const LabelFileStatus& file : files) rows.push_back(DescribeLabelFile(file));
  for (;;) {
    // The index from PickOne is used on files as well, so rows must keep the same order and
    // length.
    std::optional<size_t> chosen = PickOne(platform, words, heading, rows);
    if (!chosen) return std::nullopt;
    if (files[*chosen].exists || missing_too) return "B:" + files[*chosen].name;
    platform.console.Beep();
  }
}

}  // namespace labels
