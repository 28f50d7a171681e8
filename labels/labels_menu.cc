#include "labels/labels_menu.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/dialogue.h"
#include "common/failure.h"
#include "labels/file_choice.h"
#include "labels/find_screen.h"
#include "labels/label_file_status.h"
#include "labels/menu_key_wait.h"

namespace labels {
namespace {

struct MenuChoice {
  char digit;  // also its place: choice n is on row 5 + 2 (n - 1)
  char letter;
  std::string_view text;
  std::string_view program;  // empty: end the suite; kFindChoice: the find screen
};

constexpr std::string_view kFindChoice = "(find)";

constexpr MenuChoice kChoices[] = {
    {'1', 'E', "ENTER LABELS: ADD, FETCH, CHANGE AND DELETE", "labentry"},
    {'2', 'P', "PRINT LABELS", "labprint"},
    {'3', 'R', "PRINT THE MAILING LIST REPORT", "labreport"},
    {'4', 'S', "SORT A LABEL FILE BY ZIP CODE", "labsort"},
    {'5', 'N', "CREATE A NEW LABEL FILE", "labnew"},
    {'6', 'F', "FIND A NAME IN THE LISTS", kFindChoice},
    {'8', 'X', "END THE LABEL SUITE", ""},
};

constexpr std::string_view kSubtitle = "MAILING LIST AND ADDRESS LABELS";
constexpr int kSubtitleRow = 3;
constexpr int kFirstChoiceRow = 5;
constexpr int kChoiceColumn = 17;
constexpr int kPromptRow = 21;
constexpr int kMessageRow = 23;

void ShowMenu(Platform& platform, const std::string& message) {
  Console& console = platform.console;
  StartScreen(console);
  ShowBanner(console, platform.clock, kMenuTitle);
  console.SetColours(kYellow, kBlue);
  console.Locate(kSubtitleRow, static_cast<int>(Screen::kColumns - kSubtitle.size()) / 2 + 1);
  console.Write(kSubtitle);
  for (const MenuChoice& choice : kChoices) {
    console.Locate(kFirstChoiceRow + 2 * (choice.digit - '1'), kChoiceColumn);
    console.SetColours(kBrightWhite, kBlue);
    console.Write(std::string{choice.digit, ' ', ' ', choice.letter});
    console.SetColours(kYellow, kBlue);
    console.Write("   " + std::string(choice.text));
  }
  if (!message.empty()) {
    // A long message moves left so that it ends on its row, its error code included.
    int column = std::max(1, std::min(kChoiceColumn, static_cast<int>(Screen::kColumns - message.size()) + 1));
    console.Locate(kMessageRow, column);
    console.SetColours(kBrightWhite, kBlue);
    console.Write(message);
    console.SetColours(kYellow, kBlue);
  }
  console.Locate(kPromptRow, kChoiceColumn);
  console.Write("PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE ");
}

const MenuChoice* ChoiceOf(Key key) {
  if (key.extended) return nullptr;
  for (const MenuChoice& choice : kChoices) {
    if (key.code == choice.digit || std::toupper(key.code) == choice.letter) return &choice;
  }
  return nullptr;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string DriveMessage(const Failure& failure) {
  return "DRIVE B CANNOT BE READ: " + Upper(DescriptionOf(failure.kind())) + " (ERROR " + std::to_string(failure.code()) + ")";
}

}  // namespace

int RunLabels(Platform& platform, const std::vector<std::string>&) {
  std::string message;
  for (;;) {
    ShowMenu(platform, message);
    message.clear();
    const MenuChoice* choice = nullptr;
    while (!(choice = ChoiceOf(WaitMenuKey(platform.console, platform.clock)))) platform.console.Beep();
    if (choice->program.empty()) return 0;
    if (choice->program == kFindChoice) {
      try {
        ShowFindScreen(platform);
      } catch (const Failure& failure) {
        message = DriveMessage(failure);
      }
      continue;
    }
    if (choice->program != "labentry") {
      platform.launcher.Start(std::string(choice->program), {});
      return 0;
    }
    std::vector<LabelFileStatus> files;
    try {
      files = ReadLabelFileStatus(platform.drives);
    } catch (const Failure& failure) {
      // The menu stays: the operator can mend the drive and choose again.
      message = DriveMessage(failure);
      continue;
    }
    if (std::optional<std::string> file = ChooseLabelFile(platform.console, platform.clock, files)) {
      platform.launcher.Start("labentry", {*file, "LABELS"});
      return 0;
    }
  }
}

}  // namespace labels
