/*
 * Leads the operator round a loop: make a page, type how far it is off, save that, make the page
 * again and ask if it is right. Calibrate holds the questions and the loop, and MakePage runs the
 * commands for both pages. Names and offsets are tested by IsProfileName and IsOffset before they
 * go into a command or a file name. CupsQueueOf takes back out the queue that CupsPrinterSetting
 * put in, and MakePage uses it to decide whether lp runs.
 */
#include "labels/calibration_screen.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "labels/menu_key_wait.h"
#include "labels/menu_screen.h"

namespace labels {
namespace {

constexpr std::string_view kWords = "SET UP";
constexpr std::string_view kCupsStart = "|labpdf | lp -d ";
constexpr std::string_view kCupsEnd = " -o print-scaling=none";

// A printer's name as labpdf's profiles file takes it.
bool IsProfileName(std::string_view name) {
  // The name becomes part of the page's file name, so a slash or a blank must not get through. The
  // cast is needed because isalnum is undefined for a negative char other than EOF.
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

// An offset as labpdf takes it: a number, optionally signed, with "in" or "mm" or nothing.
bool IsOffset(std::string_view text) {
  // The unit comes off before the sign: "-0.05in" is cut to "-0.05" and then to "0.05". One sign
  // at most is taken, so "--1" fails at the last test.
  if (text.ends_with("in") || text.ends_with("mm")) text.remove_suffix(2);
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  // Asked for apart, since an empty text and a lone "." both pass the two tests below.
  bool digit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digit && std::count(text.begin(), text.end(), '.') <= 1 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Makes the calibration page (with the profile, or without) and prints it where it can go;
// false when a program failed (its report paged).
bool MakePage(Platform& platform, MenuHost& host, const std::string& sheet, const std::string& profile, bool check) {
  std::string printer = host.Setting("LABELS_PRINTER");
  std::string folder = printer.starts_with("pdf:") ? printer.substr(4) : host.UserHome();
  std::string page = folder + "/CALIBRATION-" + profile + (check ? "-CHECK" : "") + ".PDF";
  std::vector<std::string> make = {"labpdf", "--calibration", "--sheet", sheet, "-o", page};
  // The first page goes without the profile in later rounds too, after one has been saved, so what
  // is read off it is the whole offset and not a correction to the last one.
  if (check) make.insert(make.end(), {"--profile", profile});
  ProgramRun run = RunShown(platform, host, make);
  if (run.status != 0) {
    ShowPaged(platform, kWords, run.output, CommandText(make));
    return false;
  }
  std::string where = "THE PAGE IS " + page;
  if (std::optional<std::string> queue = CupsQueueOf(printer)) {
    std::vector<std::string> print = {"lp", "-d", *queue, "-o", "print-scaling=none", page};
    run = RunShown(platform, host, print);
    if (run.status != 0) {
      ShowPaged(platform, kWords, run.output, CommandText(print));
      return false;
    }
    where += ", PRINTED ON " + *queue;
  }
  StartMenuScreen(platform, kWords);
  WriteRows(platform.console, kFirstScreenRow, kFirstScreenRow + 1, where);
  WriteRows(
      platform.console, kFirstScreenRow + 3, kFirstScreenRow + 6,
      check ? "THE PAGE WITH THE PROFILE " + profile + ": ITS MARKS SHOULD NOW LIE ON THE LABELS."
            : "PRINT IT AT ACTUAL SIZE ON A SHEET OF " + sheet + ", THEN READ OFF IT HOW FAR EVERY PAGE MUST MOVE.");
  ShowCommand(platform.console, CommandText(make));
  return true;
}

}  // namespace

std::string CupsPrinterSetting(const std::string& queue) {
  return std::string(kCupsStart) + queue + std::string(kCupsEnd);
}

std::optional<std::string> CupsQueueOf(const std::string& printer_setting) {
  if (printer_setting.starts_with("cups:")) return printer_setting.substr(5);
  if (!printer_setting.starts_with(kCupsStart) || !printer_setting.ends_with(kCupsEnd)) return std::nullopt;
  // When both ends share their one blank the length wraps round to npos, and the queue comes out
  // as "-o print-scaling=none"; the test for a blank below turns it down.
  std::string queue =
      printer_setting.substr(kCupsStart.size(), printer_setting.size() - kCupsStart.size() - kCupsEnd.size());
  if (queue.empty() || queue.find(' ') != std::string::npos) return std::nullopt;
  return queue;
}

std::optional<std::string> Calibrate(Platform& platform, MenuHost& host) {
  Console& console = platform.console;
  std::string sheet = host.Setting("LABELS_SHEET");
  if (sheet.empty()) {
    ShowMessage(console, "CHOOSE THE SHEET FIRST: THE CALIBRATION PAGE IS DRAWN ON IT. PRESS ANY KEY");
    WaitMenuKey(console, platform.clock);
    return std::nullopt;
  }
  std::optional<std::string> profile;
  for (;;) {
    profile = AskOrBack(console, "THE PRINTER'S NAME FOR ITS PROFILE (LETTERS, DIGITS, - _ .)? ");
    if (!profile || profile->empty()) return std::nullopt;
    if (IsProfileName(*profile)) break;
    console.Beep();
  }
  for (;;) {
    if (!MakePage(platform, host, sheet, *profile, false)) return std::nullopt;
    std::optional<std::string> right, down;
    for (;;) {
      right = AskOrBack(console, "MOVE EVERY PAGE RIGHT BY (IN OR MM; NEGATIVE: LEFT)? ");
      if (!right) return std::nullopt;
      down = AskOrBack(console, "AND DOWN BY (IN OR MM; NEGATIVE: UP)? ");
      if (!down) return std::nullopt;
      if (IsOffset(*right) && IsOffset(*down)) break;
      console.Beep();
      ShowMessage(console, "AN OFFSET IS A NUMBER, WITH IN OR MM AFTER IT (INCHES WHEN NONE)");
    }
    // Both offsets travel as one argument, right before down: "0.1in" and "-2mm" give
    // "0.1in,-2mm".
    std::vector<std::string> save = {"labpdf", "--offset", *right + "," + *down, "--save-calibration", *profile};
    ProgramRun run = RunShown(platform, host, save);
    if (run.status != 0) {
      ShowPaged(platform, kWords, run.output, CommandText(save));
      continue;
    }
    // Leaving from here on returns nothing to the caller, although labpdf has already saved the
    // offsets under this name.
    if (!MakePage(platform, host, sheet, *profile, true)) return std::nullopt;
    std::optional<bool> right_now = AskYesOrBack(console, "IS IT RIGHT NOW Y OR N? ");
    if (!right_now) return std::nullopt;
    if (*right_now) return *profile;
  }
}

}  // namespace labels
