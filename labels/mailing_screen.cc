/*
 * Leads the operator from a chosen list to a PDF of mailing pieces, by one table whose rows say
 * which settings, questions and labpdf options a kind of piece has. The settings are checked
 * first; then the run of records is asked for and its labprint job is gathered in memory, and the
 * remaining questions fill in the labpdf command line. The last step checks the printer and an
 * existing PDF before it writes the job file and runs labpdf, then lp for a CUPS queue. Going back
 * at a question before that leaves no job file and no PDF.
 */
#include "labels/mailing_screen.h"

#include <optional>

#include "core/files/checked_counter_name.h"
#include "core/files/key_file.h"
#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/files/settings_text.h"
#include "core/jobs/label_job_format.h"
#include "core/jobs/print_loop.h"
#include "core/jobs/run_records.h"
#include "core/text/upper_case.h"
#include "labels/calibration_screen.h"
#include "labels/file_choice.h"
#include "labels/menu_screen.h"

namespace labels {
namespace {

constexpr std::string_view kWords = "MAILING";
constexpr std::string_view kJobFile = "MAILING.PRN";
constexpr std::string_view kLabelDefinition = "LAB";

// A kind of piece: the labpdf options that make it from the job (or, without one, alone).
struct MailingPiece {
  char key;
  std::string_view text;
  std::string_view name;  // in the PDF's name
  // Without a job the questions about records are skipped and argv gets no job path.
  bool needs_job;
  bool takes_barcode;
  // The settings it needs, in the order asked about when missing.
  std::vector<std::string_view> settings;
  // A question of its own (a file), whose answer options gets; empty for none.
  std::string_view question;
  // A plain function pointer, which the table's lambdas convert to because they capture nothing.
  // The settings are read when it is called, not when the table is built.
  std::vector<std::string> (*options)(MenuHost& host, const std::string& list, const std::string& answer);
};

constexpr std::string_view kSheet = "LABELS_SHEET";
constexpr std::string_view kEnvelope = "LABELS_ENVELOPE";
constexpr std::string_view kReturnAddress = "LABELS_RETURN_ADDRESS";

std::string SettingOf(MenuHost& host, std::string_view variable) { return host.Setting(std::string(variable)); }

// The letters must be upper case and differ from one another: AskPiece compares them with the
// upper-cased answer and takes the first match. The order here is the order on the screen.
const MailingPiece kPieces[] = {
    {'S',
     "SHEET LABELS",
     "SHEETS",
     true,
     true,
     {kSheet},
     "",
     [](MenuHost& host, const std::string&, const std::string&) {
       return std::vector<std::string>{"--sheet", SettingOf(host, kSheet)};
     }},
    {'E',
     "ENVELOPES",
     "ENVELOPES",
     true,
     true,
     {kEnvelope},
     "",
     [](MenuHost& host, const std::string&, const std::string&) {
       return std::vector<std::string>{"--envelope", SettingOf(host, kEnvelope)};
     }},
    {'H',
     "ONE ENVELOPE PER HOUSEHOLD",
     "HOUSEHOLDS",
     true,
     true,
     {kEnvelope},
     "",
     [](MenuHost& host, const std::string& list, const std::string&) {
       return std::vector<std::string>{"--envelope", SettingOf(host, kEnvelope), "--households", "--list", list};
     }},
    {'L',
     "LETTERS, ONE PER RECORD",
     "LETTERS",
     true,
     false,
     {},
     "THE LETTER'S TEMPLATE (.md, ELSE PLAIN TEXT)? ",
     [](MenuHost&, const std::string&, const std::string& answer) {
       return std::vector<std::string>{"--letter", answer};
     }},
    {'R',
     "A SHEET OF RETURN-ADDRESS LABELS",
     "RETURN",
     false,
     false,
     {kSheet, kReturnAddress},
     "",
     [](MenuHost& host, const std::string&, const std::string&) {
       // The return address is not passed on here; this screen just checks that the setting is
       // there.
       return std::vector<std::string>{"--sheet", SettingOf(host, kSheet), "--return-labels"};
     }},
};

// The kinds of piece, one a row from row 5.
void ShowPieces(Console& console) {
  int row = kFirstScreenRow + 2;
  for (const MailingPiece& piece : kPieces) {
    WriteRow(console, row++, std::string(1, piece.key) + "   " + std::string(piece.text));
  }
}

// Asks again after a beep until the answer is usable. Escape gives nothing, while Enter alone
// gives the caller's unanswered value. With a highest of 0 no number is accepted, so just Enter or
// Escape leaves the loop.
std::optional<int64_t> AskRecord(Console& console, std::string_view prompt, int64_t unanswered, int64_t highest) {
  for (;;) {
    std::optional<std::string> answer = AskOrBack(console, prompt);
    if (!answer) return std::nullopt;
    if (answer->empty()) return unanswered;
    // At most five characters, all of them digits, so stoll can neither throw nor overflow: 00012
    // counts as 12, while 000012 is refused for its length.
    if (answer->size() <= 5 && answer->find_first_not_of("0123456789") == std::string::npos) {
      int64_t number = std::stoll(*answer);
      if (number >= 1 && number <= highest) return number;
    }
    console.Beep();
    ShowMessage(console, "A RECORD NUMBER FROM 1 TO " + std::to_string(highest));
  }
}

// The run of the list to make the job of; nothing when the operator went back.
struct MailingRun {
  std::optional<KeyList> key_list;
  // Positions count from 1, in key order when there is a key list and otherwise by record number.
  // current is the position before the first piece, last that of the final one.
  int64_t current = 0;
  int64_t last = 0;
};

std::optional<MailingRun> AskRun(Platform& platform, int64_t highest) {
  Console& console = platform.console;
  MailingRun run;
  std::optional<bool> zip_order = AskYesOrBack(console, "IN ZIP ORDER Y OR N? ");
  if (!zip_order) return std::nullopt;
  if (*zip_order) {
    std::optional<std::string> drive = AskOrBack(console, "WHICH DRIVE HOLDS THE SORTED ZIP CODES (THE LETTER)? ");
    // Enter alone goes back too, since there is no drive to read the keys from.
    if (!drive || drive->empty()) return std::nullopt;
    run.key_list = KeyList(ReadKeyList(platform.drives, KeyFileName(*drive), highest));
  }
  std::optional<int64_t> first = AskRecord(console, "THE FIRST RECORD (ENTER ALONE FOR THE FIRST)? ", 0, highest);
  if (!first) return std::nullopt;
  std::optional<int64_t> last = AskRecord(console, "THE LAST RECORD (ENTER ALONE FOR THE END)? ", 0, highest);
  if (!last) return std::nullopt;
  // In zip order the operator still answers with record numbers, which become places in the key
  // list. With keys 2, 3, 1, a first record of 3 is position 2, so current is 1, and a last record
  // of 1 is position 3. A record the key list lacks counts as position 1.
  auto position = [&](int64_t record) { return run.key_list ? run.key_list->PositionOf(record).value_or(1) : record; };
  run.current = *first == 0 ? 0 : position(*first) - 1;
  run.last = *last == 0 ? highest : position(*last);
  // An end at or before the start makes the run go on to the end: first 5 and last 3 give current
  // 4 and last 3, so last becomes highest.
  if (run.last <= run.current) run.last = highest;
  return run;
}

class JobText : public Printer {
 public:
  std::string bytes;

 protected:
  void Send(std::string_view piece) override { bytes += piece; }
};

// The labprint job of the run, as labprint prints it.
std::string MakeJob(Platform& platform, const std::string& list, LabelFileReader& file, const MailingRun& mailing) {
  JobText job;
  job.SetWidth(kLabelPrinterWidth);
  // The same platform with the printer exchanged, so the loop's print bytes land in job while its
  // count still shows on the console.
  Platform into_job{platform.console, platform.clock, platform.drives, job, platform.launcher};
  PrintRun run;
  run.definition = kLabelDefinition;
  // Points into the caller's MailingRun, which must outlive the print loop.
  run.key_list = mailing.key_list ? &*mailing.key_list : nullptr;
  run.current = mailing.current;
  run.last = mailing.last;
  run.label_file_name = list;
  run.label_file = &file;
  ExpectRunRecords(run, file);
  // Clears the list of pieces between the heading and the message row, or it would show beneath
  // the loop's count.
  for (int row = kFirstScreenRow + 1; row < kScreenMessageRow; ++row) WriteRow(platform.console, row, "");
  platform.console.Locate(kFirstScreenRow + 2, 1);
  RunPrintLoop(into_job, run);
  return job.bytes;
}

const MailingPiece* AskPiece(Console& console) {
  for (;;) {
    std::optional<std::string> answer = AskOrBack(console, "THE PIECES (THE LETTER)? ");
    if (!answer) return nullptr;
    for (const MailingPiece& piece : kPieces) {
      // The whole answer must be the letter, in either case; an empty or longer one beeps and is
      // asked again. The pointer leads into the static table, so it stays valid after the return.
      if (Upper(*answer) == std::string(1, piece.key)) return &piece;
    }
    console.Beep();
  }
}

// Makes the pieces' PDF and prints it where the printer setting allows. The labprint job they
// come from, when they need one, is written to the home only now, after the last question.
void MakePieces(Platform& platform, MenuHost& host, std::vector<std::string> argv, const std::string& name, bool print,
                const std::optional<std::string>& job) {
  std::string printer = host.Setting("LABELS_PRINTER");
  std::optional<std::string> queue = CupsQueueOf(printer);
  // Viewing needs no printer, so this stops printing alone, and before anything is written.
  if (print && !queue && !printer.starts_with("pdf:")) {
    ShowPaged(platform, kWords,
              "THE PRINTER TAKES PRINT JOBS, NOT PAGES: TO PRINT PIECES, SET UP A FOLDER\n"
              "OF PDFS OR A CUPS QUEUE AS THE PRINTER, OR VIEW THEM\n",
              "");
    return;
  }
  // Drops the four characters of the prefix: pdf:/srv/pages gives /srv/pages. For a CUPS queue the
  // PDF goes to the user's home folder, and lp takes it from there.
  std::string folder = printer.starts_with("pdf:") ? printer.substr(4) : host.UserHome();
  std::string pdf = folder + "/" + name + ".PDF";
  // Asked before the job is written and labpdf runs, so a no or Escape leaves the old PDF and the
  // home file as they were.
  if (host.FileExists(pdf)) {
    WriteRows(platform.console, kScreenMessageRow - 1, kScreenMessageRow, pdf + " IS THERE ALREADY");
    std::optional<bool> replace = AskYesOrBack(platform.console, "REPLACE IT Y OR N? ");
    if (!replace || !*replace) return;
  }
  // The job's path goes right behind the program name, ahead of the options.
  if (job) argv.insert(argv.begin() + 1, host.WriteHomeFile(std::string(kJobFile), *job));
  argv.insert(argv.end(), {"-o", pdf});
  ProgramRun run = RunShown(platform, host, argv);
  std::string report = run.output;
  // lp runs only once labpdf has succeeded. With a pdf: folder there is no queue, and the PDF
  // placed there is the printed result.
  if (run.status == 0 && print && queue) {
    std::vector<std::string> lp = {"lp", "-d", *queue, "-o", "print-scaling=none", pdf};
    ProgramRun printed = RunShown(platform, host, lp);
    report += printed.output + (printed.status == 0 ? "PRINTED ON " + *queue + "\n" : "");
    // The report page then shows the command that ran last.
    argv = lp;
  }
  // Tests labpdf's status, not lp's, so the PDF is still named when printing it failed.
  if (run.status == 0) report += "THE PIECES ARE " + pdf + "\n";
  ShowPaged(platform, kWords, report, CommandText(argv));
}

void MakeMailing(Platform& platform, MenuHost& host, const std::string& list) {
  Console& console = platform.console;
  ShowPieces(console);
  const MailingPiece* piece = AskPiece(console);
  if (!piece) return;
  // Stops at the first missing setting, before the list is opened or a record asked for.
  for (std::string_view setting : piece->settings) {
    if (!host.Setting(std::string(setting)).empty()) continue;
    ShowMessage(console, "SET UP THE " + Upper(SettingName(setting).value_or("")) + " FIRST (U ON THE MENU)");
    // The answer is not used; the question holds the message on the screen until a key answers it.
    AskOrBack(console, "PRESS ENTER ");
    return;
  }
  std::vector<std::string> argv = {"labpdf"};
  // For B:LAB.001 this joins LAB and 001, then the kind, to LAB001-SHEETS. The fixed places rely
  // on a drive letter, a colon, three letters and a dot.
  std::string name = list.substr(2, 3) + list.substr(6) + "-" + std::string(piece->name);
  LabelFileReader file = LabelFileReader::OpenForUse(platform.drives, list);
  ListExtent extent = ReadListExtent(platform.drives, CheckedCounterName(list.substr(2)), file);
  std::optional<std::string> job;
  if (piece->needs_job) {
    std::optional<MailingRun> run = AskRun(platform, extent.highest);
    if (!run) return;
    // Made while the list is open, but kept in memory until MakePieces writes it.
    job = MakeJob(platform, list, file, *run);
  }
  file.Close();
  std::string answer;
  if (!piece->question.empty()) {
    std::optional<std::string> typed = AskOrBack(console, piece->question);
    if (!typed || typed->empty()) return;
    answer = TypedAsUtf8(*typed);
  }
  std::vector<std::string> options = piece->options(host, list, answer);
  argv.insert(argv.end(), options.begin(), options.end());
  if (piece->takes_barcode) {
    std::optional<bool> barcode = AskYesOrBack(console, "WITH THE BARCODE Y OR N? ");
    if (!barcode) return;
    if (*barcode) {
      // Looked at only when the barcode is wanted, so pieces without one do not need the setting.
      std::string imb = host.Setting("LABELS_IMB");
      if (imb.empty()) {
        ShowMessage(console, "SET UP THE BARCODE'S SERVICE TYPE AND MAILER ID FIRST (U ON THE MENU)");
        AskOrBack(console, "PRESS ENTER ");
        return;
      }
      argv.insert(argv.end(), {"--imb", imb, "--imb-serial", "next"});
    }
  }
  for (;;) {
    std::optional<std::string> how = AskOrBack(console, "V VIEW THEM, P PRINT THEM? ");
    if (!how) return;
    if (Upper(*how) == "V" || Upper(*how) == "P") {
      MakePieces(platform, host, argv, name, Upper(*how) == "P", job);
      return;
    }
    console.Beep();
  }
}

}  // namespace

// The list is chosen first because the heading, the range of records and the PDF's name depend on
// it. The heading's row stays when MakeJob clears the rows below it.
void ShowMailingScreen(Platform& platform, MenuHost& host) {
  std::optional<std::string> list = ChooseList(platform, kWords, "THE LIST TO MAKE THE PIECES FROM", false);
  if (!list) return;
  StartMenuScreen(platform, kWords);
  WriteRow(platform.console, kFirstScreenRow, "PIECES FROM " + *list);
  MakeMailing(platform, host, *list);
}

}  // namespace labels
