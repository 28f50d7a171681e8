#include "labels/labels_menu.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/ports/failure.h"
#include "core/text/upper_case.h"
#include "core/ui/dialogue.h"
#include "labels/duplicates_screen.h"
#include "labels/file_choice.h"
#include "labels/find_screen.h"
#include "labels/label_file_status.h"
#include "labels/list_screens.h"
#include "labels/mailing_screen.h"
#include "labels/menu_key_wait.h"
#include "labels/menu_screen.h"
#include "labels/setup_screen.h"

namespace labels {
namespace {

struct MenuChoice {
  char digit;  // ' ' for the choices that have a letter only
  char letter;
  std::string_view text;
  std::string_view program;  // a program, or one of the menu's own screens (below)
};

constexpr std::string_view kViewLastJob = "(view)";
constexpr std::string_view kFindChoice = "(find)";
constexpr std::string_view kSetupChoice = "(setup)";
constexpr std::string_view kImportChoice = "(import)";
constexpr std::string_view kExportChoice = "(export)";
constexpr std::string_view kCheckChoice = "(check)";
constexpr std::string_view kDuplicatesChoice = "(duplicates)";
constexpr std::string_view kStandardizeChoice = "(standardize)";
constexpr std::string_view kMailingChoice = "(mailing)";
constexpr std::string_view kEndSuite = "";

// One row each, in this order from the first row down.
constexpr MenuChoice kChoices[] = {
    {'1', 'E', "ENTER LABELS: ADD, FETCH, CHANGE AND DELETE", "labentry"},
    {'2', 'P', "PRINT LABELS", "labprint"},
    {'3', 'R', "PRINT THE MAILING LIST REPORT", "labreport"},
    {'4', 'S', "SORT A LABEL FILE BY ZIP CODE", "labsort"},
    {'5', 'N', "CREATE A NEW LABEL FILE", "labnew"},
    {'6', 'F', "FIND A NAME IN THE LISTS", kFindChoice},
    {'7', 'V', "VIEW THE LAST PRINT JOB", kViewLastJob},
    {'8', 'X', "END THE LABEL SUITE", kEndSuite},
    {' ', 'I', "IMPORT A FILE INTO A LIST (CSV, VCARD, SPREADSHEET)", kImportChoice},
    {' ', 'O', "EXPORT A LIST TO A FILE", kExportChoice},
    {' ', 'C', "CHECK A LIST, AND REPAIR IT", kCheckChoice},
    {' ', 'D', "FIND THE DUPLICATES OR HOUSEHOLDS OF A LIST", kDuplicatesChoice},
    {' ', 'A', "STANDARDIZE THE ADDRESSES OF A LIST", kStandardizeChoice},
    {' ', 'M', "MAILING PIECES: LABELS, ENVELOPES, HOUSEHOLDS", kMailingChoice},
    {' ', 'U', "SET UP THE PRINTER, SHEET, PAPER AND RETURN ADDRESS", kSetupChoice},
};

constexpr std::string_view kSubtitle = "MAILING LIST AND ADDRESS LABELS";
constexpr int kSubtitleRow = 3;
constexpr int kFirstChoiceRow = 5;
constexpr int kChoiceColumn = 17;
constexpr int kPromptRow = 21;
constexpr int kMessageRow = 23;
constexpr int kLastJobRow = 25;
constexpr std::string_view kLastJobLabel = "LAST PRINT JOB: ";

// The last job's place on its row, its start cut off when it is too long for the row.
std::string LastJobLine(const std::string& where) {
  size_t room = Screen::kColumns - kLastJobLabel.size();
  std::string shown = where.size() <= room ? where : "..." + where.substr(where.size() - (room - 3));
  return std::string(kLastJobLabel) + shown;
}

// A heading over the path on the row below; a path too long for its row takes both rows
// instead, and keeps its end when it is too long for both.
std::string HeadedPath(std::string_view heading, const std::string& path) {
  constexpr size_t kRoom = 2 * Screen::kColumns - 1;  // the last cell would scroll the screen
  if (path.size() <= Screen::kColumns) return std::string(heading) + "\n" + path;
  return path.size() <= kRoom ? path : "..." + path.substr(path.size() - (kRoom - 3));
}

std::string ViewMessage(const JobView& view) {
  switch (view.outcome) {
    case JobView::Outcome::kNoJob:
      return "NOTHING HAS BEEN PRINTED YET";
    case JobView::Outcome::kNoFile:
      return "THE JOBS GO TO " + view.what + ": THERE IS NO FILE TO SHOW";
    case JobView::Outcome::kOpened:
      return HeadedPath("OPENED THE LAST JOB AS A PDF:", view.what);
    case JobView::Outcome::kShown:
      return HeadedPath("THE LAST JOB AS A PDF:", view.what);
    case JobView::Outcome::kFailed:
      return "NO PDF OF THE LAST JOB: " + view.what;
  }
  return "";
}

// Each line of the message on a row of its own, from the message row down.
void ShowMenuMessage(Console& console, std::string_view message) {
  console.SetColours(kBrightWhite, kBlue);
  for (int row = kMessageRow; !message.empty(); ++row) {
    std::string_view line = message.substr(0, message.find('\n'));
    message.remove_prefix(std::min(message.size(), line.size() + 1));
    // A long line moves left so that it ends on its row, its error code included.
    int column = std::max(1, std::min(kChoiceColumn, static_cast<int>(Screen::kColumns - line.size()) + 1));
    console.Locate(row, column);
    console.Write(line);
  }
  console.SetColours(kYellow, kBlue);
}

void ShowMenu(Platform& platform, PrintJobs& jobs, MenuHost& host, const std::string& message) {
  Console& console = platform.console;
  StartScreen(console);
  ShowBanner(console, platform.clock, kMenuTitle);
  console.SetColours(kYellow, kBlue);
  console.Locate(kSubtitleRow, static_cast<int>(Screen::kColumns - kSubtitle.size()) / 2 + 1);
  console.Write(kSubtitle);
  for (size_t i = 0; i < std::size(kChoices); ++i) {
    const MenuChoice& choice = kChoices[i];
    console.Locate(kFirstChoiceRow + static_cast<int>(i), kChoiceColumn);
    console.SetColours(kBrightWhite, kBlue);
    console.Write(std::string{choice.digit, ' ', ' ', choice.letter});
    console.SetColours(kYellow, kBlue);
    console.Write("   " + std::string(choice.text));
  }
  if (std::optional<Failure> failure = host.SettingsFailure()) {
    // The menu goes on with the environment's settings; the file is left as it is.
    ShowFailureRow(console, *failure);
  } else if (std::string where = jobs.LastJob(); !where.empty()) {
    console.Locate(kLastJobRow, 1);
    console.Write(LastJobLine(where));
  }
  if (!message.empty()) ShowMenuMessage(console, message);
  console.Locate(kPromptRow, kChoiceColumn);
  console.Write("PRESS 1 TO 8, OR THE LETTER OF YOUR CHOICE ");
}

const MenuChoice* ChoiceOf(Key key) {
  if (key.extended) return nullptr;
  for (const MenuChoice& choice : kChoices) {
    if (char typed = static_cast<char>(key.code);
        (typed == choice.digit && typed != ' ') || Upper(typed) == choice.letter)
      return &choice;
  }
  return nullptr;
}

std::string DriveMessage(const Failure& failure) {
  return "DRIVE B CANNOT BE READ: " + Upper(DescriptionOf(failure.kind())) + " (ERROR " +
         std::to_string(failure.code()) + ")";
}

// Runs the menu's own screen of program; nothing when program is not one of them, else the
// message for the menu (empty when none).
std::optional<std::string> RunScreen(Platform& platform, MenuHost& host, std::string_view program) {
  using Screen = void (*)(Platform&, MenuHost&);
  static constexpr std::pair<std::string_view, Screen> kScreens[] = {
      {kSetupChoice, ShowSetupScreen},           {kImportChoice, ShowImportScreen},
      {kExportChoice, ShowExportScreen},         {kCheckChoice, ShowCheckScreen},
      {kDuplicatesChoice, ShowDuplicatesScreen}, {kStandardizeChoice, ShowStandardizeScreen},
      {kMailingChoice, ShowMailingScreen},
  };
  for (const auto& [name, show] : kScreens) {
    if (name != program) continue;
    try {
      show(platform, host);
    } catch (const Failure& failure) {
      if (failure.kind() == FailureKind::kInterrupted) throw;
      return DriveMessage(failure);
    }
    return "";
  }
  return std::nullopt;
}

}  // namespace

int RunLabels(Platform& platform, PrintJobs& jobs, MenuHost& host, const std::vector<std::string>&) {
  std::string message;
  for (;;) {
    ShowMenu(platform, jobs, host, message);
    message.clear();
    const MenuChoice* choice = nullptr;
    while (!(choice = ChoiceOf(WaitMenuKey(platform.console, platform.clock)))) platform.console.Beep();
    if (choice->program == kEndSuite) return 0;
    if (choice->program == kViewLastJob) {
      // labpdf puts label jobs on the sheet of LABELS_SHEET and the report on the paper of
      // LABELS_PAPER, as they will print.
      ShowMenuMessage(platform.console,
                      "MAKING THE PDF OF THE LAST JOB: LABELS ON LABELS_SHEET, REPORTS ON LABELS_PAPER");
      message = ViewMessage(jobs.ViewLastJob());
      continue;
    }
    if (std::optional<std::string> failed = RunScreen(platform, host, choice->program)) {
      message = *failed;
      continue;
    }
    if (choice->program == kFindChoice) {
      try {
        if (ShowFindScreen(platform)) return 0;
      } catch (const Failure& failure) {
        if (failure.kind() == FailureKind::kInterrupted) throw;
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
      platform.launcher.Start("labentry", {*file, kMenuProgram});
      return 0;
    }
  }
}

}  // namespace labels
