/*
 * Draws the settings, waits for a setting's letter, asks for its new value and writes the settings
 * file, round after round until Escape. A new value comes back from AskValue as an optional
 * string: nothing means the operator backed out and the file is left alone, while an empty string
 * is a real answer that stands for no setting. The file is read at the start of each round for
 * display and once more just before a save. One table, kChoices, ties letters, rows and variables
 * together, and AskValue picks the question by the same letter.
 */
#include "labels/setup_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/files/settings_text.h"
#include "core/ports/screen.h"
#include "core/text/upper_case.h"
#include "labels/calibration_screen.h"
#include "labels/menu_key_wait.h"
#include "labels/menu_screen.h"

namespace labels {
namespace {

constexpr std::string_view kWords = "SET UP";
// Each setting takes two rows, its value and what the environment gives, so the seven fill rows 5
// to 18. An eighth would still fit on 19 and 20; the second row of a ninth would be the message
// row, 22.
constexpr int kFirstSettingRow = 5;
constexpr size_t kReturnAddressLines = 4;

// The key must be upper case, as typed keys are raised to upper case before they are compared. The
// variable names the setting both in the file and in the environment.
struct SetupChoice {
  char key;
  std::string_view label;
  std::string_view variable;
  std::string_view unset;  // what holds when the setting is not given
};

// The order here is the order on the screen. A new entry needs its own case in AskValue, or its
// letter asks the barcode's questions.
constexpr SetupChoice kChoices[] = {
    {'P', "PRINTER", "LABELS_PRINTER", "(THE SPOOL FOLDER LPT1 OF THE HOME)"},
    {'S', "SHEET", "LABELS_SHEET", "(NONE: LABELS ON THE STOCK THEY ARE PRINTED ON)"},
    {'A', "PAPER", "LABELS_PAPER", "(THE MACHINE'S PAPER)"},
    {'E', "ENVELOPE", "LABELS_ENVELOPE", "(NONE)"},
    {'R', "RETURN ADDRESS", "LABELS_RETURN_ADDRESS", "(NONE)"},
    {'B', "BARCODE", "LABELS_IMB", "(NO SERVICE TYPE AND MAILER ID)"},
    {'C', "CALIBRATION", "LABELS_PROFILE", "(NONE: THE PAGES AS LABPDF LAYS THEM OUT)"},
};

// A value on one row: the lines of a return address joined by " / ".
std::string OneRow(std::string value) {
  // The search starts over each time and still ends, because the text put in holds no line break.
  // "ACME\nMAIN ST" becomes "ACME / MAIN ST".
  for (size_t at; (at = value.find('\n')) != std::string::npos;) value.replace(at, 1, " / ");
  return value;
}

std::string Saved(const SetupChoice& choice, const SettingsText& file) {
  std::optional<std::string> saved = file.Get(choice.variable);
  return saved ? OneRow(*saved) : std::string(choice.unset);
}

// The environment's value where it beats the file's, for the row under the setting; empty
// when the file's holds.
std::string Overridden(const SetupChoice& choice, const SettingsText& file, MenuHost& host) {
  std::string in_force = host.Setting(std::string(choice.variable));
  // A setting missing from the file counts as empty here, so nothing is shown when the value in
  // force is empty too, or when both places give the same value.
  if (file.Get(choice.variable).value_or("") == in_force) return "";
  return "(" + std::string(choice.variable) + " GIVES " + OneRow(in_force) + ")";
}

void ShowSettings(Platform& platform, MenuHost& host, const SettingsText& file) {
  Console& console = platform.console;
  StartMenuScreen(platform, kWords);
  std::string path = host.SettingsPath();
  WriteRow(console, kFirstScreenRow, "SETTINGS IN " + (path.empty() ? std::string("(NO HOME FOLDER)") : path));
  for (size_t i = 0; i < std::size(kChoices); ++i) {
    const SetupChoice& choice = kChoices[i];
    std::string label(choice.label);
    // Padding to 16 lines the values up: 2 blanks, the letter, 3 blanks and the label fill 22
    // columns, and each value starts at column 23.
    label.resize(16, ' ');
    // Clears the row and leaves the cursor on it, so that the letter and the rest can follow in
    // their own colours.
    WriteRow(console, kFirstSettingRow + 2 * static_cast<int>(i), "");
    console.SetColours(kBrightWhite, kBlue);
    console.Write("  " + std::string(1, choice.key));
    console.SetColours(kYellow, kBlue);
    // The cut comes after ScreenText, when each character is one byte, so it cannot split a UTF-8
    // character.
    console.Write(ScreenText("   " + label + Saved(choice, file)).substr(0, 72));
    // On the row under it, so that the value which holds is seen whole; a value too long for
    // that row keeps its end.
    if (std::string given = ScreenText(Overridden(choice, file, host)); !given.empty()) {
      constexpr size_t kIndent = 6;
      size_t room = Screen::kColumns - 1 - kIndent;  // WriteRow leaves the last column
      // With 73 columns of room, a longer text becomes "..." and its last 70 characters.
      if (given.size() > room) given = "..." + given.substr(given.size() - (room - 3));
      WriteRow(console, kFirstSettingRow + 2 * static_cast<int>(i) + 1, std::string(kIndent, ' ') + given);
    }
  }
  WriteRow(console, kQuestionRow, "PRESS THE LETTER OF A SETTING TO CHANGE IT, OR ESC TO GO BACK ");
}

bool AllDigits(std::string_view text) {
  // The test for empty text is needed because all_of is true of an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A queue name as CUPS allows it; any other line of lpstat is not one.
bool IsQueueName(std::string_view name) {
  // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
  return !name.empty() && name.size() <= 127 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '@';
  });
}

// A line break at the very end adds no empty line, so "a\nb\n" gives two lines; an empty line in
// between is kept.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // When no line break is left, end + 1 would wrap round to 0, remove nothing and loop for ever,
    // hence the separate case.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The queues of `lpstat -e`, one a line.
std::vector<std::string> CupsQueues(MenuHost& host) {
  ProgramRun run = host.Run({"lpstat", "-e"});
  std::vector<std::string> queues;
  // A failed run looks the same to AskPrinter as a list without queues.
  if (run.status != 0) return queues;
  for (const std::string& line : LinesOf(run.output)) {
    if (IsQueueName(line)) queues.push_back(line);
  }
  return queues;
}

// Returns the setting's text: empty for the spool folder, "pdf:" and a folder, "|" and a command,
// or what CupsPrinterSetting makes of a queue's name.
std::optional<std::string> AskPrinter(Platform& platform, MenuHost& host) {
  Console& console = platform.console;
  for (;;) {
    std::optional<std::string> kind =
        AskOrBack(console, "PRINTER: S SPOOL FOLDER, D FOLDER OF PDFS, C CUPS QUEUE, P PIPE TO A COMMAND ");
    if (!kind) return std::nullopt;
    // An answer that is not exactly one character becomes a blank, which matches no letter and
    // ends at the beep.
    char letter = kind->size() == 1 ? Upper((*kind)[0]) : ' ';
    if (letter == 'S') return "";
    if (letter == 'D') {
      std::optional<std::string> folder = AskOrBack(console, "THE FOLDER FOR THE PDF OF EACH JOB? ");
      // Enter alone backs out here, since "pdf:" without a folder names nowhere to put the jobs.
      if (!folder || folder->empty()) return std::nullopt;
      return "pdf:" + TypedAsUtf8(*folder);
    }
    if (letter == 'P') {
      std::optional<std::string> command = AskOrBack(console, "THE COMMAND TO PIPE EACH JOB INTO? ");
      if (!command || command->empty()) return std::nullopt;
      return "|" + TypedAsUtf8(*command);
    }
    if (letter == 'C') {
      std::vector<std::string> queues = CupsQueues(host);
      if (queues.empty()) {
        ShowMessage(console, "LPSTAT -E LISTS NO CUPS QUEUE");
        continue;
      }
      std::optional<size_t> queue = PickOne(platform, kWords, "THE CUPS QUEUE", queues, "lpstat -e");
      if (!queue) return std::nullopt;
      // Each job as pages, at actual size: the queue is one of lpstat's names, so the
      // command holds nothing typed.
      return CupsPrinterSetting(queues[*queue]);
    }
    console.Beep();
  }
}

// The sheet's name in a line of labpdf --list-sheets: up to the first two blanks.
std::string SheetName(const std::string& line) { return line.substr(0, line.find("  ")); }

std::optional<std::string> AskSheet(Platform& platform, MenuHost& host) {
  Console& console = platform.console;
  for (;;) {
    std::optional<std::string> part = AskOrBack(console, "PART OF THE SHEET'S NAME (ENTER ALONE FOR NONE)? ");
    if (!part) return std::nullopt;
    // Enter alone answers with no sheet and leaves before any program is run.
    if (part->empty()) return "";
    std::vector<std::string> argv = {"labpdf", "--list-sheets"};
    ShowCommand(console, CommandText(argv));
    ProgramRun run = host.Run(argv);
    std::vector<std::string> matches;
    std::string wanted = Lower(TypedAsUtf8(*part));
    for (const std::string& line : LinesOf(run.output)) {
      // The whole line is searched, so paper and label count can match as well as the name. A
      // failed run leaves the matches empty, and the message below then tells the two cases apart.
      if (run.status == 0 && Lower(line).find(wanted) != std::string::npos) matches.push_back(line);
    }
    if (matches.empty()) {
      ShowMessage(console, run.status == 0 ? "NO SHEET'S NAME HOLDS " + *part : "LABPDF CANNOT LIST THE SHEETS");
      continue;
    }
    std::optional<size_t> sheet = PickOne(
        platform, kWords, std::to_string(matches.size()) + " SHEETS HOLD " + Upper(*part), matches, CommandText(argv));
    if (!sheet) return std::nullopt;
    return SheetName(matches[*sheet]);
  }
}

// Escape at any line drops the lines typed before it. Line breaks go between lines only, so two
// lines hold one break, and Enter at the first question gives an empty address.
std::optional<std::string> AskReturnAddress(Console& console) {
  std::string address;
  for (size_t line = 1; line <= kReturnAddressLines; ++line) {
    std::optional<std::string> text =
        AskOrBack(console, "RETURN ADDRESS LINE " + std::to_string(line) + " (ENTER ALONE ENDS IT)? ");
    if (!text) return std::nullopt;
    if (text->empty()) break;
    address += (address.empty() ? "" : "\n") + TypedAsUtf8(*text);
  }
  return address;
}

std::optional<std::string> AskBarcode(Console& console) {
  for (;;) {
    std::optional<std::string> service = AskOrBack(console, "SERVICE TYPE ID, 3 DIGITS (ENTER ALONE FOR NONE)? ");
    if (!service) return std::nullopt;
    if (service->empty()) return "";
    std::optional<std::string> mailer = AskOrBack(console, "MAILER ID, 6 OR 9 DIGITS? ");
    if (!mailer) return std::nullopt;
    // Both answers are checked together, so a mistake in either asks for both again: "04" with
    // "123456" is refused, "040" with "123456789" gives "040,123456789".
    if (service->size() == 3 && AllDigits(*service) && (mailer->size() == 6 || mailer->size() == 9) &&
        AllDigits(*mailer))
      return *service + "," + *mailer;
    console.Beep();
    ShowMessage(console, "THE SERVICE TYPE IS 3 DIGITS, THE MAILER ID 6 OR 9");
  }
}

// The names of paper and envelope are only changed in case, not checked: "A4" is saved as "a4",
// "dl" as "DL".
std::optional<std::string> AskValue(Platform& platform, MenuHost& host, const SetupChoice& choice) {
  Console& console = platform.console;
  switch (choice.key) {
    case 'P':
      return AskPrinter(platform, host);
    case 'S':
      return AskSheet(platform, host);
    case 'A': {
      std::optional<std::string> paper =
          AskOrBack(console, "PAPER: LETTER, A4 OR LEGAL (ENTER ALONE FOR THE MACHINE'S)? ");
      return paper ? std::optional<std::string>(Lower(*paper)) : std::nullopt;
    }
    case 'E': {
      std::optional<std::string> size = AskOrBack(console, "ENVELOPE: 10, 6X9, DL, C5 OR C6 (ENTER ALONE FOR NONE)? ");
      return size ? std::optional<std::string>(Upper(*size)) : std::nullopt;
    }
    case 'R':
      return AskReturnAddress(console);
    case 'C':
      return Calibrate(platform, host);
    default:
      return AskBarcode(console);
  }
}

}  // namespace

void ShowSetupScreen(Platform& platform, MenuHost& host) {
  Console& console = platform.console;
  std::string saved;  // the line of the last setting saved
  for (;;) {
    SettingsText file;
    try {
      // No settings file at all is treated as an empty one, so the first save can create it.
      file = SettingsText(host.ReadSettings().value_or(""));
    } catch (const Failure& failure) {
      // Nothing is written over a file that cannot be read.
      StartMenuScreen(platform, kWords);
      ShowMessage(console, "THE SETTINGS CANNOT BE READ. PRESS ANY KEY TO GO BACK");
      ShowFailureRow(console, failure);
      WaitMenuKey(console, platform.clock);
      return;
    }
    ShowSettings(platform, host, file);
    // This has to follow ShowSettings, which starts a fresh screen and would wipe the line.
    if (!saved.empty()) ShowLine(console, saved);
    const SetupChoice* choice = nullptr;
    while (!choice) {
      Key key = WaitMenuKey(console, platform.clock);
      // An extended key is refused even when its code equals that of Escape or of a letter.
      if (!key.extended && key.code == kKeyEscape) return;
      for (const SetupChoice& each : kChoices) {
        if (!key.extended && Upper(static_cast<char>(key.code)) == each.key) choice = &each;
      }
      if (!choice) console.Beep();
    }
    std::optional<std::string> value = AskValue(platform, host, *choice);
    if (!value) continue;
    try {
      // Read again, so that a change made meanwhile by another program is kept.
      SettingsText fresh(host.ReadSettings().value_or(""));
      fresh.Set(choice->variable, *value);
      // The line as the file holds it, so that it can be written there again by hand.
      saved = SettingLine(choice->variable, *value)
                  .value_or(SettingName(choice->variable).value_or("") + " removed from " + host.SettingsPath());
      // Shown before the write; if the write throws, the redraw below takes the line off again.
      ShowLine(console, saved);
      host.WriteSettings(fresh.Text());
    } catch (const Failure& failure) {
      // Draws the values read at the start of the round, because the change did not reach the
      // file. A failure of the second read ends here too.
      ShowSettings(platform, host, file);
      ShowFailureRow(console, failure);
      ShowMessage(console, "NOT SAVED. PRESS ANY KEY");
      WaitMenuKey(console, platform.clock);
      // Otherwise the next round would show a line that was never saved.
      saved.clear();
    }
  }
}

}  // namespace labels
