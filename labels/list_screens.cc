/*
 * Turns the operator's answers into lablist command lines, runs them through the host and pages
 * their reports. Each screen picks a list, asks its questions and builds one argv; going back at a
 * question returns to the caller with nothing more run. Import, check and standardize first run a
 * command that only reports, and repeat it in its writing form after a yes. Export has no such
 * first run and asks only before replacing a file.
 */
#include "labels/list_screens.h"

#include "core/files/checked_counter_name.h"
#include "core/files/list_backup_names.h"
#include "core/ports/failure.h"
#include "core/text/upper_case.h"
#include "labels/file_choice.h"
#include "labels/menu_key_wait.h"
#include "labels/menu_screen.h"

namespace labels {
namespace {

constexpr int kListFaultsStatus = 85;  // lablist check: a fault is left

// Only text is lowered, so end must be given in lower case: "A.XLSX" matches ".xlsx". The size
// test comes first because the subtraction would otherwise wrap and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == end;
}

std::optional<std::string> ChooseImportFile(Platform& platform, MenuHost& host) {
  std::vector<std::string> files = host.ImportableFiles();
  std::vector<std::string> rows = files;
  // The extra row comes last, so its index equals files.size() and any smaller index is a file. It
  // is offered even when no file was found.
  rows.emplace_back("(TYPE THE FILE'S PATH)");
  std::optional<size_t> chosen = PickOne(platform, "IMPORT", "THE FILE TO IMPORT", rows);
  if (!chosen) return std::nullopt;
  if (*chosen < files.size()) return files[*chosen];
  std::optional<std::string> typed = AskOrBack(platform.console, "THE FILE TO IMPORT? ");
  // An empty path counts as going back, so lablist is not run without a file name.
  if (!typed || typed->empty()) return std::nullopt;
  return TypedAsUtf8(*typed);
}

// The import's options, asked one by one; nothing when the operator went back.
std::optional<std::vector<std::string>> AskImportOptions(Console& console, const std::string& file) {
  std::vector<std::string> options;
  // Only these workbook formats are asked for a worksheet; for other files the first question is
  // the address.
  if (EndsWith(file, ".xlsx") || EndsWith(file, ".ods")) {
    std::optional<std::string> sheet = AskOrBack(console, "THE WORKSHEET (ENTER ALONE FOR THE FIRST)? ");
    if (!sheet) return std::nullopt;
    if (!sheet->empty()) options.insert(options.end(), {"--worksheet", TypedAsUtf8(*sheet)});
  }
  // Repeats until the answer is one it knows. H or Enter alone adds no option, W gives "--address
  // work", F gives "--address first", and anything else beeps.
  for (;;) {
    std::optional<std::string> address =
        AskOrBack(console, "THE ADDRESS TO TAKE: H HOME, W WORK, F THE FIRST (ENTER ALONE FOR HOME)? ");
    if (!address) return std::nullopt;
    std::string which = Upper(*address);
    if (which.empty() || which == "H") break;
    if (which == "W" || which == "F") {
      options.insert(options.end(), {"--address", which == "W" ? "work" : "first"});
      break;
    }
    console.Beep();
  }
  std::optional<bool> incomplete = AskYesOrBack(console, "SKIP CONTACTS WITH NO ADDRESS Y OR N? ");
  // No value means the operator went back, which drops the whole import; a plain N only leaves the
  // option out.
  if (!incomplete) return std::nullopt;
  if (*incomplete) options.emplace_back("--skip-incomplete");
  std::optional<bool> duplicates = AskYesOrBack(console, "SKIP CONTACTS ALREADY IN THE LIST Y OR N? ");
  if (!duplicates) return std::nullopt;
  if (*duplicates) options.emplace_back("--skip-duplicates");
  return options;
}

// Runs argv and pages its report; false when the operator left the report with Escape.
bool RunAndPage(Platform& platform, MenuHost& host, std::string_view words, const std::vector<std::string>& argv,
                ProgramRun& run) {
  // Filled before the paging, so the caller can read the status and output whichever way the
  // operator leaves the report.
  run = RunShown(platform, host, argv);
  return ShowPaged(platform, words, run.output, CommandText(argv));
}

// What a change copies first, named as lablist will name the copies: "THE LIST TO
// B:LAB001.BAK AND ITS COUNTER TO B:001.BAK" (a counter not there yet is not copied).
std::string BackupOf(Drives& drives, const std::string& list) {
  // Drops the two characters of the drive, "B:LAB.001" becoming "LAB.001"; a shorter name would
  // make substr throw.
  std::string counter = CheckedCounterName(list.substr(2));
  ListBackupNames backup = FreeBackupNames(drives, list, counter);
  bool counter_there = true;
  try {
    // Opened only to learn whether it exists, and closed at once.
    drives.Open(counter, OpenMode::kReadExisting)->Close();
  } catch (const Failure& failure) {
    // Only a missing file means there is no counter. Other failures go on to the caller, or a
    // drive error would be shown as a list without a counter.
    if (failure.kind() != FailureKind::kFileNotFound) throw;
    counter_there = false;
  }
  return "THE LIST TO " + backup.list + (counter_there ? " AND ITS COUNTER TO " + backup.counter : "");
}

// Whether a dry run's report says the import would add no record.
bool AddsNothing(std::string_view report) {
  constexpr std::string_view kNone = "would add 0 records ";
  // The words count only at the start of a line, so notes may come before them, while the same
  // words inside a note do not match.
  return report.starts_with(kNone) || report.find("\n" + std::string(kNone)) != std::string_view::npos;
}

// A fresh screen with what the screen works on, for its questions.
void ShowWork(Platform& platform, std::string_view words, const std::vector<std::string>& lines) {
  StartMenuScreen(platform, words);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Stops two rows above the question, which keeps the row between free for a message.
  WriteRows(platform.console, kFirstScreenRow, kQuestionRow - 2, text);
}

}  // namespace

void ShowImportScreen(Platform& platform, MenuHost& host) {
  constexpr std::string_view kWords = "IMPORT";
  std::optional<std::string> file = ChooseImportFile(platform, host);
  if (!file) return;
  std::optional<std::string> list =
      ChooseList(platform, kWords, "THE LIST TO ADD THEM TO (ONE NOT MADE YET IS MADE)", true);
  if (!list) return;
  ShowWork(platform, kWords, {"IMPORT " + *file, "INTO " + *list});
  std::optional<std::vector<std::string>> options = AskImportOptions(platform.console, *file);
  if (!options) return;
  std::vector<std::string> argv = {"lablist", "import", *file, *list};
  argv.insert(argv.end(), options->begin(), options->end());
  // The dry run is a copy, so the import confirmed later has the same file, list and options and
  // differs only in "--dry-run".
  std::vector<std::string> dry_run = argv;
  dry_run.emplace_back("--dry-run");
  ProgramRun run;
  // Leaving the report with Escape or a status other than 0 ends the screen before anything is
  // written.
  if (!RunAndPage(platform, host, kWords, dry_run, run) || run.status != 0) return;
  ShowWork(platform, kWords, {"IMPORT " + *file, "INTO " + *list, "", run.output});
  if (AddsNothing(run.output)) {
    ShowMessage(platform.console, "NOTHING TO IMPORT. PRESS ANY KEY TO GO BACK TO THE MENU");
    WaitMenuKey(platform.console, platform.clock);
    return;
  }
  std::optional<bool> yes = AskYesOrBack(platform.console, "IMPORT THEM Y OR N? ");
  // Test for a value before reading it: Escape gives none, and both Escape and N must leave the
  // list as it is.
  if (!yes || !*yes) return;
  RunAndPage(platform, host, kWords, argv, run);
}

void ShowExportScreen(Platform& platform, MenuHost& host) {
  constexpr std::string_view kWords = "EXPORT";
  std::optional<std::string> list = ChooseList(platform, kWords, "THE LIST TO EXPORT", false);
  if (!list) return;
  ShowWork(platform, kWords, {"EXPORT " + *list});
  Console& console = platform.console;
  std::string extension;
  std::vector<std::string> options;
  // An empty extension means no format has been chosen yet, so a wrong letter beeps and asks
  // again. CSV sets only the extension and passes no format option.
  while (extension.empty()) {
    std::optional<std::string> format = AskOrBack(console, "THE FORMAT: C CSV, X EXCEL WORKBOOK, V VCARD? ");
    if (!format) return;
    std::string letter = Upper(*format);
    if (letter == "C") extension = ".csv";
    if (letter == "X") options = {"--xlsx"}, extension = ".xlsx";
    if (letter == "V") options = {"--vcard"}, extension = ".vcf";
    if (extension.empty()) console.Beep();
  }
  std::optional<bool> all = AskYesOrBack(console, "DELETED RECORDS TOO Y OR N? ");
  if (!all) return;
  if (*all) options.emplace_back("--all");
  // For B:LAB.001 as CSV under /home/op this gives /home/op/LAB.001.csv.
  std::string suggested = host.UserHome() + "/" + list->substr(2) + extension;
  std::optional<std::string> typed = AskOrBack(console, "THE FILE (ENTER ALONE FOR " + suggested + ")? ");
  if (!typed) return;
  // A typed path gets no extension added, even if it does not match the format.
  std::string path = typed->empty() ? suggested : TypedAsUtf8(*typed);
  // Asked before lablist runs, since the command line itself carries no sign that the file may be
  // replaced.
  if (host.FileExists(path)) {
    WriteRows(console, kFirstScreenRow + 1, kFirstScreenRow + 2, path + " IS THERE ALREADY");
    std::optional<bool> replace = AskYesOrBack(console, "REPLACE IT Y OR N? ");
    if (!replace || !*replace) return;
  }
  std::vector<std::string> argv = {"lablist", "export", *list, path};
  argv.insert(argv.end(), options.begin(), options.end());
  ProgramRun run;
  RunAndPage(platform, host, kWords, argv, run);
}

void ShowCheckScreen(Platform& platform, MenuHost& host) {
  constexpr std::string_view kWords = "CHECK";
  std::optional<std::string> list = ChooseList(platform, kWords, "THE LIST TO CHECK", false);
  if (!list) return;
  std::vector<std::string> argv = {"lablist", "check", *list};
  ProgramRun run;
  // Goes on only for the status that reports a fault; a sound list and a check that failed in
  // another way both end here.
  if (!RunAndPage(platform, host, kWords, argv, run) || run.status != kListFaultsStatus) return;
  ShowWork(platform, kWords, {"CHECK " + *list, "", run.output});
  // Written after ShowWork, which starts a fresh screen and would wipe it. The names are worked
  // out now, from the files on the drive before the repair.
  WriteRow(platform.console, kScreenMessageRow, "A REPAIR COPIES " + BackupOf(platform.drives, *list) + " FIRST");
  std::optional<bool> yes = AskYesOrBack(platform.console, "REPAIR Y OR N? ");
  if (!yes || !*yes) return;
  argv.emplace_back("--repair");
  RunAndPage(platform, host, kWords, argv, run);
}

void ShowStandardizeScreen(Platform& platform, MenuHost& host) {
  constexpr std::string_view kWords = "STANDARDIZE";
  std::optional<std::string> list = ChooseList(platform, kWords, "THE LIST TO STANDARDIZE", false);
  if (!list) return;
  std::vector<std::string> argv = {"lablist", "standardize", *list};
  ProgramRun run;
  if (!RunAndPage(platform, host, kWords, argv, run) || run.status != 0) return;
  // Each line that would change begins with its record number.
  bool changes = run.output.size() > 5 && run.output.substr(0, 5).find_first_not_of("0123456789") == std::string::npos;
  // Only the first five characters of the report are tested, and all must be digits: "00012" goes
  // on, "B:LAB" ends here. The size test matters for an empty report, in which no character that
  // is not a digit could be found either.
  if (!changes) return;
  ShowWork(platform, kWords, {"STANDARDIZE " + *list, "", run.output});
  WriteRow(platform.console, kScreenMessageRow, "IT COPIES " + BackupOf(platform.drives, *list) + " FIRST");
  std::optional<bool> yes = AskYesOrBack(platform.console, "APPLY ALL OF THEM Y OR N? ");
  if (!yes || !*yes) return;
  // The same command again, now writing; its report is the last thing shown, so the result of the
  // paging is not needed.
  argv.emplace_back("--apply");
  RunAndPage(platform, host, kWords, argv, run);
}

}  // namespace labels
