/*
 * Turns a print job into a PDF or PNG images, laid out as labels, envelopes, letters, a document
 * or continuous stock. RunLabpdf gathers the command line and the settings into Options, and
 * Convert picks a layout from the chosen mode and from what the start of the job looks like. The
 * job is then read piece by piece through a reader into that layout, twice where a type size or a
 * page count must be known before drawing. Pages pass through a PageChain, which calibrates and
 * selects them before they are written. Finish, the saving of barcode serials and Commit come in
 * that order at the end of a run with a single output, so a failure before Commit leaves the
 * output uncommitted.
 */
#include "labpdf/labpdf.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "core/files/settings_text.h"
#include "core/jobs/label_job_reader.h"
#include "core/jobs/report_lines.h"
#include "core/ports/failure.h"
#include "core/text/quoted_value.h"
#include "core/text/upper_case.h"
#include "core/ui/command_line.h"
#include "labpdf/actual_size_sink.h"
#include "labpdf/calibration.h"
#include "labpdf/calibration_page.h"
#include "labpdf/escp_page_model.h"
#include "labpdf/form_pages.h"
#include "labpdf/glabels_templates.h"
#include "labpdf/household_pieces.h"
#include "labpdf/job_files.h"
#include "labpdf/job_modes.h"
#include "labpdf/letters.h"
#include "labpdf/mailing_labels.h"
#include "labpdf/mailing_pieces.h"
#include "labpdf/mono_font.h"
#include "labpdf/number_ranges.h"
#include "labpdf/page_output.h"
#include "labpdf/paper.h"
#include "labpdf/report_document.h"
#include "labpdf/report_reader.h"
#include "labpdf/sheet_labels.h"
#include "labpdf/text_font.h"

namespace labels {
namespace {

constexpr double kPngDotsPerInch = 96;
// The set-up line, the tag line and the four text lines of a label job's first row.
constexpr long kFirstRowLines = 6;
// A bound in bytes, 16384, for a stream with few or no line feeds: without it ReadStart would
// collect such a job whole in memory.
constexpr size_t kLongestStart = 1 << 14;

// One string literal put together by the compiler, so LABELS_SETTINGS_FILE_HELP has to be a string
// literal too. An option added to the syntax below does not appear here by itself.
constexpr const char* kHelp =
    "Usage: labpdf [JOB] [-o OUT] [--sheet NAME [--style mailing|listing] [--tag] [--skip N]\n"
    "              [--used LIST] [--outline] | --paper PAPER [--landscape] | --stock]\n"
    "              [--pages LIST] [--profile PRINTER | --offset X,Y --scale SX,SY]\n"
    "       labpdf --calibration --sheet NAME [-o OUT] [--profile PRINTER | --offset X,Y ...]\n"
    "       labpdf --offset X,Y [--scale SX,SY] --save-calibration PRINTER\n"
    "       labpdf [JOB] [-o OUT] --envelope SIZE [--from FILE] [--imb STID,MAILER_ID ...]\n"
    "       labpdf [JOB] [-o OUT] --sheet NAME --imb STID,MAILER_ID [--imb-id NN] [--imb-serial FIRST|next]\n"
    "       labpdf [JOB] [-o OUT] (--envelope SIZE | --sheet NAME) --households --list B:LAB.NNN\n"
    "       labpdf [JOB] (-o OUT | --split DIR) --letter TEMPLATE [--list B:LAB.NNN [--zip-order DRIVE]]\n"
    "              [--records LIST] [--households] [--window 10|dl|dl-a|dl-b] [--paper PAPER] ...\n"
    "       labpdf -o OUT --return-labels --sheet NAME [--count N] [--from FILE]\n"
    "       labpdf --list-sheets\n"
    "Turns a print job of the label suite (any ESC/P printer stream) into a PDF for an ordinary\n"
    "printer: a labprint job on sheets of labels as mailing labels, a labreport job as a\n"
    "document on paper; or, with --stock, any job as the continuous stock it was printed on\n"
    "(DejaVu Sans Mono at true size, as a wide-carriage ESC/P printer prints it).\n"
    "Every PDF asks to be printed at actual size; print it so (lp -o print-scaling=none).\n"
    "\n"
    "JOB is the job file; standard input when it is missing or -.\n"
    "\n"
    "Where a job goes:\n"
    "  a labprint job   on the envelopes of --envelope or the sheet of --sheet; with --paper\n"
    "                   on paper; with none of them on the envelopes of LABELS_ENVELOPE, else\n"
    "                   on the sheet of LABELS_SHEET, else on stock as printed\n"
    "  a labreport job  on paper (--paper, else the default paper): a table of the records\n"
    "                   and the summaries, PAGE n OF m on every page, margins of 0.5 in;\n"
    "                   the alignment line is left out\n"
    "  any other job    on paper, each form scaled as a whole to fit inside the margins\n"
    "\n"
    "Settings (environment):\n"
    "  LABELS_SHEET       the sheet label jobs go on when no --sheet, --envelope, --paper,\n"
    "                     --stock or --letter is given and LABELS_ENVELOPE is not set; the\n"
    "                     sheet of --calibration and --return-labels when --sheet is not given\n"
    "  LABELS_SHEET_SKIP  the cells to leave empty on the first sheet when --skip is not given\n"
    "  LABELS_PAPER       the paper of documents (letter, a4, legal); else PAPERSIZE, the\n"
    "                     paper of the LC_PAPER locale, /etc/papersize, else letter\n"
    "  LABELS_PROFILE     the printer profile used when --profile is not given\n"
    "  LABELS_TEMPLATES   a folder of gLabels *-templates.xml files (default the gLabels\n"
    "                     folders under /usr/share); the built-in sheets are always there\n"
    "  LABELS_ENVELOPE   the envelope size of label jobs when no --envelope, --sheet, --paper,\n"
    "                    --stock, --letter, --calibration or --return-labels is given (it comes\n"
    "                    before LABELS_SHEET)\n"
    "  LABELS_RETURN_ADDRESS  the return address itself, lines separated by newlines (up to 4),\n"
    "                    when no --from is given\n"
    "  Printer profiles are kept in $XDG_CONFIG_HOME/labels/printers.conf (labels(5)).\n"
    "\n" LABELS_SETTINGS_FILE_HELP
    "\n"
    "Options:\n"
    "  -o OUT          write the PDF to OUT instead of standard output; an OUT ending in .png\n"
    "                  writes one PNG image per page instead (OUT-1.png, OUT-2.png, ...)\n"
    "  --sheet NAME    put the labels of a labprint job one per cell on sheets of labels, in\n"
    "                  printed order (NAME is BRAND PART in any case, e.g. \"avery 5160\")\n"
    "  --style STYLE   mailing (the default): each label's address block, name first, in\n"
    "                  DejaVu Sans, one size for the job (up to 12 pt, at least 9 pt),\n"
    "                  alignment rows left out; listing: the labels as printed, tag line and\n"
    "                  all, in monospace, alignment rows included\n"
    "  --tag           with the mailing style, the tag and record number small in each\n"
    "                  label's top-right corner\n"
    "  --skip N        leave the first N cells of the first sheet empty (a part-used sheet)\n"
    "  --used LIST     leave these cells of the first sheet empty (\"1-7,12,15\")\n"
    "  --outline       draw each cell's outline (the alignment test for sheets)\n"
    "  --paper PAPER   letter, a4 or legal (any case): documents on this paper; not with\n"
    "                  --sheet (a sheet has its own paper)\n"
    "  --landscape     documents across the paper\n"
    "  --stock         every job on the continuous stock it was printed on\n"
    "  --pages LIST    write only these pages (\"3-4\"); the numbering stays the document's\n"
    "  --calibration   print the calibration page of the sheet: cell outlines, centre\n"
    "                  crosses, rulers in inches and millimetres and the instructions\n"
    "  --offset X,Y    move every page by X right and Y down (negative: left, up); each a\n"
    "                  number with the unit in or mm, inches when none\n"
    "  --scale SX,SY   scale every page about its top-left corner (e.g. 1.002,0.998)\n"
    "  --profile NAME  use the offset and scale saved for printer NAME\n"
    "  --save-calibration NAME   save the offset and scale given as printer NAME, and exit\n"
    "  --list-sheets   list the sheet names: the gLabels templates and the built-in ones\n"
    "  --envelope SIZE  one envelope per label of a labprint job: 10 (#10), 6x9, DL, C5 or C6;\n"
    "                 the address inside the postal read area, the return address top left\n"
    "  --from FILE    the return address: the lines of FILE, up to 4\n"
    "  --return-labels  the return address in every cell of one sheet (with --sheet)\n"
    "  --count N      --return-labels: N labels instead of one sheet\n"
    "  --imb STID,MAILER_ID  an Intelligent Mail barcode under each address, on envelopes or\n"
    "                 sheets: service type ID, mailer ID of 6 or 9 digits; the routing code\n"
    "                 is the label's 5-digit zip (a piece with none gets no barcode), the\n"
    "                 serial its record number\n"
    "  --imb-id NN    the barcode ID (default 00)\n"
    "  --households   one piece per household (with --envelope or --sheet): the labels read\n"
    "                 against the list; \"THE SMITH FAMILY\" when the last names agree\n"
    "  --list LIST    --households, --letter: the list the job was printed from (B:LAB.NNN);\n"
    "                 --letter with no job: the list the letters are written from\n"
    "  --letter TEMPLATE  one letter per record from TEMPLATE (.md: Markdown, else plain text)\n"
    "                 with fields such as {first}, {address}, {salutation}, {date}\n"
    "  --window W     10, dl (form B), dl-a or dl-b: the address in the window of a #10 or DL\n"
    "                 window envelope (Letter paper for 10, A4 for dl); else at the top left\n"
    "  --font FONT    serif (the default) or sans: the letters' body type\n"
    "  --date DATE    the letters' date as YYYY-MM-DD (default today)\n"
    "  --salutation-default TEXT  the salutation of a record with no name (Dear Friend)\n"
    "  --title-case   names as \"John Smith\" in the letters, else as stored\n"
    "  --duplex       each letter starts on an odd page\n"
    "  --split DIR    one PDF per letter in the folder DIR, named by its record (00012.pdf)\n"
    "  --records LIST  --letter --list: only these record numbers (\"12-40\")\n"
    "  --zip-order DRIVE  --letter --list: in the zip order of DRIVE:SRTLAB.KEY\n"
    "  --include-incomplete  make a piece of a label with no address line or no city line too\n"
    "                 (else it is left out of sheets, envelopes and households, with a note)\n"
    "  --imb-serial FIRST  serials counting up from FIRST; \"next\" goes on after the last one\n"
    "                 used with the mailer ID (kept in $XDG_STATE_HOME/labels/imb-serials)\n"
    "  -h, --help      show this text\n"
    "  -V, --version   show the version\n"
    "\n"
    "Exit status: 0 done, 2 bad command line, 53 no such job, 62 empty job, 70 access denied,\n"
    "57 the job or the output cannot be read or written, 61 disk full, 64 an output that would\n"
    "replace a drive's file or the job.\n";

// Initialised before main runs, and the lambda calls MailingPieceOptions and LetterOptions at that
// moment. Those functions must not depend on globals of other source files that need run-time
// initialisation, since the order between files is not fixed.
const CommandSyntax kLabpdfSyntax{
    .program = "labpdf",
    .usage =
        "labpdf [JOB] [-o OUT] [--sheet NAME ... | --paper PAPER ... | --stock] [--pages LIST] [--profile "
        "PRINTER] | --calibration --sheet NAME | --save-calibration PRINTER | --list-sheets | -h | -V",
    .help = kHelp,
    .options =
        [] {
          // The true marks an option that takes a value, read later with line.Value; the ones
          // without it are flags, read with line.Has.
          std::vector<OptionSyntax> options = {
              {"-o", true},       {"--sheet", true}, {"--skip", true},    {"--used", true},
              {"--style", true},  {"--tag"},         {"--outline"},       {"--paper", true},
              {"--stock"},        {"--landscape"},   {"--pages", true},   {"--calibration"},
              {"--offset", true}, {"--scale", true}, {"--profile", true}, {"--save-calibration", true},
              {"--list-sheets"}};
          for (const OptionSyntax& option : MailingPieceOptions()) options.push_back(option);
          for (const OptionSyntax& option : LetterOptions()) options.push_back(option);
          return options;
        }(),
    .most_operands = 1,
    .words = {.unknown_option = "unknown option {}", .too_many_operands = "one job at a time"}};

// Filled in steps by RunLabpdf: OptionsOf sets most of it, then pieces and letters follow, because
// they are worked out from the modes and the paper already found here.
struct Options {
  ChosenModes modes = {};
  std::optional<std::string> job = {}, out = {}, sheet = {};
  PieceOptions pieces = {};
  // Not owned. Null means that no --paper was given, and Convert then asks for the default paper.
  const Paper* paper = nullptr;
  // An optional, so that --skip 0 differs from no --skip: a given 0 keeps LABELS_SHEET_SKIP from
  // being read.
  std::optional<int> skip = {};
  std::optional<std::vector<NumberRange>> used = {}, pages = {};
  bool listing = false, tag = false, outline = false;
  bool sheet_of_settings = false;  // the sheet came from LABELS_SHEET or settings.conf
  bool landscape = false;
  Calibration calibration = {};
  std::optional<std::string> save_calibration = {};
  // Set only when the letters mode is chosen; Convert takes its presence as the sign to write
  // letters and looks at no other mode.
  std::optional<LetterJob> letters = {};
};

int ParseCount(const std::string& what, const std::string& text) {
  // At most six digits, so the largest value is 999999 and std::stoi cannot overflow an int. The
  // test for empty text is needed because all_of holds for an empty range and stoi would then
  // throw. Signs and blanks are refused, 0 is accepted.
  if (text.empty() || text.size() > 6 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw UsageError{what + " needs a number of cells, not \"" + text + "\""};
  return std::stoi(text);
}

std::vector<NumberRange> ParseList(const std::string& what, const std::string& text) {
  std::optional<std::vector<NumberRange>> ranges = ParseNumberRanges(text);
  if (!ranges) throw UsageError{what + " needs numbers and ranges from 1 such as 1-7,12, not \"" + text + "\""};
  return *ranges;
}

// The printer's calibration: a profile's (--profile, else LABELS_PROFILE), with the offset and
// scale of the command line in their place.
Calibration CalibrationOf(const CommandLine& line, Settings& settings) {
  Calibration calibration;
  // A profile in force is also the starting point of --save-calibration, which stores what this
  // function returns: with --profile A --scale 1.002,0.998 --save-calibration B, B is made from A
  // with the new scale put in.
  std::optional<std::string> profile = line.Value("--profile");
  if (!profile) profile = settings.Variable("LABELS_PROFILE");
  if (profile) {
    if (!IsProfileName(*profile)) throw UsageError{"no printer profile can be named \"" + *profile + "\""};
    // When there are no stored profiles the text read is empty, so the name is simply not found
    // and the user gets the message that says how to make one.
    ProfileRead read = ReadProfile(settings.ReadProfiles().value_or(""), *profile);
    if (!read.calibration)
      throw UsageError{"no printer profile \"" + *profile + "\" in " + settings.ProfilesPath() +
                       " (labpdf --save-calibration makes one)"};
    // The profile was found but part of it could not be read. The run stops here instead of
    // printing with a calibration that is only partly the saved one.
    if (!read.problem.empty())
      throw UsageError{"printer profile \"" + *profile + "\" in " + settings.ProfilesPath() + ": cannot read " +
                       QuotedValue(read.problem)};
    calibration = *read.calibration;
  }
  // The && calls SetOffset only when the option was given. It comes after the profile is copied
  // in; the other way round the profile would overwrite the command line.
  if (std::optional<std::string> offset = line.Value("--offset"); offset && !SetOffset(calibration, *offset))
    throw UsageError{"--offset takes X,Y, each a length such as 0.1in or -2mm (at most 2 in), not \"" + *offset + "\""};
  if (std::optional<std::string> scale = line.Value("--scale"); scale && !SetScale(calibration, *scale))
    throw UsageError{"--scale takes SX,SY, each from 0.5 to 2, not \"" + *scale + "\""};
  return calibration;
}

// The command line, with the settings for what it leaves out.
Options OptionsOf(const CommandLine& line, Settings& settings) {
  // The modes are worked out first because nearly every check below asks them. They already take
  // the settings into account, so the code below need not ask again which setting wins.
  Options options{.modes = ChosenModes(line, settings), .out = line.Value("-o"), .sheet = line.Value("--sheet")};
  const ChosenModes& modes = options.modes;
  if (!line.operands.empty()) options.job = line.operands[0];
  if (std::optional<std::string> paper = line.Value("--paper")) {
    options.paper = PaperNamed(*paper);
    if (!options.paper) throw UsageError{"--paper takes letter, a4 or legal, not \"" + *paper + "\""};
  }
  options.landscape = line.Has("--landscape");
  // The paper check runs before the stock check, so --stock --paper a4 --sheet X is answered with
  // the message about --paper and --sheet, not the one about --stock.
  modes.CheckRefused(JobMode::kPaper);
  modes.CheckRefused(JobMode::kStock);
  // The sheet mode without --sheet can only have come from the setting. When another mode leaves
  // no room for a sheet, as --paper does, kSheet is not chosen and LABELS_SHEET is not looked at,
  // even if it is set.
  if (!options.sheet && modes.Has(JobMode::kSheet)) {
    options.sheet = settings.Variable("LABELS_SHEET");
    options.sheet_of_settings = options.sheet.has_value();
  }

  if (std::optional<std::string> skip = line.Value("--skip")) {
    // An option that does not fit the job is an error, while LABELS_SHEET_SKIP below is passed
    // over in silence when there is no sheet. A setting may stay in the environment for jobs it
    // does not concern.
    modes.CheckTaken("--skip");
    options.skip = ParseCount("--skip", *skip);
  } else if (std::optional<std::string> setting = settings.Variable("LABELS_SHEET_SKIP"); setting && options.sheet) {
    options.skip = ParseCount("LABELS_SHEET_SKIP", *setting);
  }
  if (std::optional<std::string> used = line.Value("--used")) {
    modes.CheckTaken("--used");
    options.used = ParseList("--used", *used);
  }
  if (std::optional<std::string> pages = line.Value("--pages")) options.pages = ParseList("--pages", *pages);
  if (std::optional<std::string> style = line.Value("--style")) {
    if (*style != "mailing" && *style != "listing")
      throw UsageError{"--style takes mailing or listing, not \"" + *style + "\""};
    options.listing = *style == "listing";
  }
  options.tag = line.Has("--tag");
  options.outline = line.Has("--outline");
  // Passes with LABELS_SHEET alone, because ChosenModes has by then added the sheet mode that
  // --calibration needs.
  modes.CheckNeeded(JobMode::kCalibrationPage);
  modes.CheckRefused(JobMode::kLetters);
  for (const OptionSyntax& option : LetterOptions()) {
    // --letter is left out because no row of the table lists it among the options it takes: it
    // chooses the mode itself, and CheckTaken would refuse it each time it was given.
    if (option.name != "--letter") modes.CheckTaken(option.name);
  }
  options.calibration = CalibrationOf(line, settings);
  options.save_calibration = line.Value("--save-calibration");
  // Tested here, before the saved profiles are read for changing, so a bad name leaves them
  // untouched.
  if (options.save_calibration && !IsProfileName(*options.save_calibration))
    throw UsageError{"a printer profile's name is letters, digits, \"-\", \"_\" and \".\", not \"" +
                     *options.save_calibration + "\""};
  return options;
}

bool EndsWithPng(const std::string& path) {
  // Guards the subtraction below, which would wrap round for a shorter path. The comparison
  // ignores case, so "labels.PNG" counts as well.
  if (path.size() < 4) return false;
  return Lower(path.substr(path.size() - 4)) == ".png";
}

// The start of the job: its first lines, as far as the first row of a label job goes.
std::string ReadStart(JobInput& job) {
  std::string start;
  // Stops at six line feeds, at the byte limit or at the end of the job. Pieces are added whole,
  // so the result can hold more than six lines or 16384 bytes. What is read here is gone from the
  // job: callers must feed this text first and then go on with Next, or rewind.
  while (std::count(start.begin(), start.end(), '\n') < kFirstRowLines && start.size() < kLongestStart) {
    std::string_view more = job.Next();
    // An empty piece is the end of the job, so an empty result from this function means an empty
    // job.
    if (more.empty()) break;
    start += more;
  }
  return start;
}

// A job goes on sheets when it starts as a labprint job and its first row reads as labels;
// any other job, and one too damaged to read, comes out on forms.
bool ReadsAsLabels(std::string_view start) {
  // The cheap look at the opening bytes comes first; only a job that passes it is put through a
  // real reader.
  if (!LabelJobReader::StartsLabelJob(start)) return false;
  bool read = false;
  // The probe is never told to finish, since the start is usually cut off in the middle of a job.
  // One label delivered to the callback is enough for a yes.
  LabelJobReader probe([&](const PrintedLabel&) { read = true; });
  probe.Feed(start);
  return read;
}

// text, with blanks after it up to width.
std::string Padded(std::string text, size_t width) {
  // Text longer than width is kept whole, so a long sheet name pushes its columns to the right and
  // is not cut.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

void ListSheets(JobFiles& files, Streams& streams) {
  std::string listing;
  for (const SheetTemplate& sheet : AvailableTemplates(files, &streams)) {
    std::string count = std::to_string(sheet.Cells().size());
    // Sets the count flush right in four columns: "30" gets two blanks before it. The min keeps
    // the unsigned subtraction from wrapping if a count ever had more than four digits.
    listing += Padded(sheet.Name(), 24) + " " + Padded(sheet.paper, 10) + " " +
               std::string(4 - std::min<size_t>(4, count.size()), ' ') + count + " labels  " + sheet.description + "\n";
  }
  streams.Print(listing);
}

// Feeds the whole job to feed, from its first byte; stops early when stop says so.
template <typename Feed, typename Stop>
void ReadJob(JobInput& job, std::string_view start, Feed feed, Stop stop) {
  // An empty start ends the loop at once, without asking the job for anything. That is why callers
  // that have rewound pass job.Next() as the start: the old text would be fed twice, and an empty
  // one would read nothing. The stop test runs before each piece, the first included.
  for (std::string_view piece = start; !piece.empty() && !stop(); piece = job.Next()) feed(piece);
}

// A labreport job starts with its alignment line or with a page of the report.
bool MayBeReport(std::string_view start) {
  // Only a first guess from the opening bytes. A yes costs a trial pass, and ReportReader then
  // decides whether the job really is a report.
  return start.starts_with(kAlignmentLine) || start.starts_with("\f") || start.starts_with(" \r\n");
}

// A job on paper: a report laid out again as a document (a first pass reads it and counts the
// pages, a second draws them), any other job's forms each scaled to fit inside the margins.
void ConvertOnPaper(const Options& options, const Paper& paper, JobInput& job, std::string_view start, MonoFont& mono,
                    PageOutput& output) {
  double width = options.landscape ? paper.height : paper.width;
  double height = options.landscape ? paper.width : paper.height;
  TextFont font;
  // Draws nowhere: with no output it only counts pages, and the total of 0 is a placeholder. The
  // real document below gets the counted total, which "PAGE n OF m" needs from its first page on.
  ReportDocument counting(width, height, font, nullptr, 0);
  ReportReader counter(counting);
  bool report = false;
  if (MayBeReport(start)) {
    // A reader that has failed ends the pass early, so a long job that merely begins like a report
    // is not read to its end for nothing.
    ReadJob(
        job, start, [&](std::string_view piece) { counter.Feed(piece); }, [&] { return counter.failed(); });
    counting.Finish();
    report = counter.Finish();
    // After the rewind the job gives its first bytes again, so start is emptied to keep them from
    // being fed twice. This happens whether or not the job turned out to be a report, as both
    // branches below read it anew.
    job.Rewind();
    start = {};
  }
  // Gives the start when no trial pass was made, else the first piece of the rewound job. It takes
  // a piece from the job in that second case, so it may be called once only.
  auto first = [&]() { return start.empty() ? job.Next() : start; };
  if (report) {
    ReportDocument document(width, height, font, &output, counting.pages());
    ReportReader reader(document);
    ReadJob(
        job, first(), [&](std::string_view piece) { reader.Feed(piece); }, [] { return false; });
    reader.Finish();
    document.Finish();
  } else {
    EscpPageModel model([&](const EscpPage& page) { DrawFormToFit(page, mono, output, width, height, kFormMargin); });
    ReadJob(
        job, first(), [&](std::string_view piece) { model.Feed(piece); }, [] { return false; });
    model.Finish();
  }
  // A job that draws nothing still gets one blank page. PageChain::Finish relies on this: it takes
  // zero written pages as a sign that --pages matched nothing.
  if (output.pages() == 0) {
    output.BeginPage(width, height);
    output.EndPage();
  }
}

// A labprint job on sheets: as mailing labels (a first pass finds the job's type size), or in
// the listing style.
void ConvertOnSheets(const Options& options, const SheetTemplate& sheet, JobInput& job, std::string_view start,
                     PieceFilter& filter, MonoFont& mono, PageOutput& output) {
  // One flag per cell of the first sheet, counted from 0, while --used counts from 1. With --skip
  // 3 --used 5 the flags at 0, 1, 2 and 4 are set and the first label goes into the fourth cell.
  std::vector<bool> used(sheet.Cells().size(), false);
  // Writes without a bounds test of its own: ChosenSheet has already refused a skip as large as
  // the number of cells.
  for (size_t cell = 0; cell < static_cast<size_t>(options.skip.value_or(0)); ++cell) used[cell] = true;
  for (size_t cell = 0; options.used && cell < used.size(); ++cell)
    used[cell] = used[cell] || InRanges(*options.used, static_cast<int>(cell) + 1);
  CellSequence cells(used.size(), used);
  // The listing style needs no type size, so one pass is enough. The filter is not asked here, and
  // incomplete labels are printed like the others.
  if (options.listing) {
    SheetLabels labels(sheet, cells, options.outline, mono, output);
    LabelJobReader reader([&](const PrintedLabel& label) { labels.Add(label); });
    ReadJob(
        job, start, [&](std::string_view piece) { reader.Feed(piece); }, [] { return false; });
    reader.Finish();
    labels.Finish();
  } else {
    TextFont font;
    MailingStyle style{.tag = options.tag, .outline = options.outline};
    // Gathers the type size over the labels of the first pass. It must be given the same labels
    // that are drawn later, or a label could be drawn at a size it had no say in.
    MailingLabels::JobTypeSize size(sheet, style, font);
    LabelJobReader sizer([&](const PrintedLabel& label) {
      // Alignment labels go past the filter: the || stops before Keep, so they are neither judged
      // for completeness nor left out here. The drawing pass uses the same test.
      if (IsAlignmentLabel(label) || filter.Keep(label)) size.Add(label);
    });
    ReadJob(
        job, start, [&](std::string_view piece) { sizer.Feed(piece); }, [] { return false; });
    sizer.Finish();
    // The filter is asked about the same labels in both passes, and this call tells it where the
    // first one ends. It belongs between them, before anything is fed again.
    filter.EndFirstPass();
    job.Rewind();
    // size.size() is read only now, after the sizing reader has finished with the whole job.
    MailingLabels labels(sheet, cells, size.size(), style, font, output);
    LabelJobReader reader([&](const PrintedLabel& label) {
      if (IsAlignmentLabel(label) || filter.Keep(label)) labels.Add(label);
    });
    // Starts from job.Next() and not from start, because the job has been rewound and gives those
    // bytes itself.
    ReadJob(
        job, job.Next(), [&](std::string_view piece) { reader.Feed(piece); }, [] { return false; });
    reader.Finish();
    labels.Finish();
  }
  if (output.pages() == 0) {
    output.BeginPage(sheet.page_width, sheet.page_height);
    output.EndPage();
  }
}

// Mailing pieces on sheets as mailing labels, with their barcodes: first the job's type size
// from the pieces of first, then the labels from the pieces again.
void PiecesOnSheets(const Options& options, const SheetTemplate& sheet, const PieceFeed& first,
                    const std::function<PieceFeed()>& again, ImbNumbering* numbering, PieceFilter& filter,
                    PageOutput& output) {
  // The same marking of cells as in ConvertOnSheets, with the same reliance on ChosenSheet for the
  // range of skip; a change to one is needed in the other.
  std::vector<bool> used(sheet.Cells().size(), false);
  for (size_t cell = 0; cell < static_cast<size_t>(options.skip.value_or(0)); ++cell) used[cell] = true;
  for (size_t cell = 0; options.used && cell < used.size(); ++cell)
    used[cell] = used[cell] || InRanges(*options.used, static_cast<int>(cell) + 1);
  TextFont font;
  // The style carries the barcode flag from the beginning, so the sizing pass and the drawing pass
  // work from the same style.
  MailingStyle style{.tag = options.tag, .outline = options.outline, .barcode = numbering != nullptr};
  MailingLabels::JobTypeSize size(sheet, style, font);
  first([&](const AddressBlock& block, const PrintedLabel&) { size.Add(block); });
  filter.EndFirstPass();
  MailingLabels labels(sheet, CellSequence(used.size(), used), size.size(), style, font, output);
  // again() is called only here, after the first pass is over, because it may rewind the job that
  // the first feed was reading.
  again()([&](const AddressBlock& block, const PrintedLabel& label) {
    // Serials are drawn in this pass alone, one for each piece with a zip. Asking for them in the
    // sizing pass as well would number the pieces twice.
    if (numbering && !block.zip.empty()) {
      ImbSymbol symbol = numbering->Next(label, block.zip);
      // The symbol lives only until the end of this block, so the pointer is good for this call
      // and must not be kept.
      labels.Add(label, block, &symbol);
    } else {
      // Counted only when barcodes were asked for; in a job of households without --imb, having
      // none is not worth a note.
      if (numbering) filter.CountNoBarcode();
      labels.Add(label, block, nullptr);
    }
  });
  labels.Finish();
  if (output.pages() == 0) {
    output.BeginPage(sheet.page_width, sheet.page_height);
    output.EndPage();
  }
}

void SaveCalibration(const Options& options, Settings& settings, Streams& streams) {
  // The new text is made from the text that ChangeProfiles hands in, not from a copy read earlier,
  // so profiles of other names are carried over from what is stored at that time.
  settings.ChangeProfiles(
      [&](const std::string& text) { return WithProfile(text, *options.save_calibration, options.calibration); });
  // The profile is saved: a confirmation that cannot be shown does not make that a failure.
  try {
    streams.Print("labpdf: printer profile \"" + *options.save_calibration + "\" saved in " + settings.ProfilesPath() +
                  ": offset = " + options.calibration.offset_text + ", scale = " + options.calibration.scale_text +
                  "\n");
  } catch (const Failure&) {
  }
}

// The sheet the options name, checked against them; nullptr when they name none.
const SheetTemplate* ChosenSheet(const Options& options, JobFiles& files, std::vector<SheetTemplate>& templates) {
  if (!options.sheet) return nullptr;
  // The vector belongs to the caller because the sheet returned is found in it: it must outlive
  // the pointer and must not be changed while the pointer is in use.
  templates = AvailableTemplates(files);
  const SheetTemplate* sheet = FindTemplate(templates, *options.sheet);
  {
    if (!sheet) {
      // Can be null, in which case the message goes without its suggestion.
      const SheetTemplate* nearest = NearestTemplate(templates, *options.sheet);
      throw UsageError{"no sheet named \"" + *options.sheet + "\"" +
                       (options.sheet_of_settings ? " (the sheet setting: LABELS_SHEET or settings.conf)" : "") +
                       (nearest ? " (did you mean: " + nearest->Name() + "?)" : "") +
                       "; labpdf --list-sheets lists them"};
    }
    size_t cells = sheet->Cells().size();
    // At least one cell must stay free: on a sheet of 30, 29 may be skipped and 30 is refused. The
    // limits for --used below differ because its numbers are cell numbers from 1, so 30 is still a
    // cell there.
    if (options.skip && static_cast<size_t>(*options.skip) >= cells) {
      throw UsageError{"--skip " + std::to_string(*options.skip) + ": " + sheet->Name() + " has " +
                       std::to_string(cells) + " labels a sheet"};
    }
    for (const NumberRange& range : options.used.value_or(std::vector<NumberRange>{})) {
      if (static_cast<size_t>(range.last) > cells)
        throw UsageError{"--used " + std::to_string(range.last) + ": " + sheet->Name() + " has " +
                         std::to_string(cells) + " labels a sheet"};
    }
    // Tested before the job is opened, so a sheet too small for barcodes is reported without
    // reading any input.
    if (options.pieces.imb) CheckBarcodeRoom(*sheet);
  }
  return sheet;
}

// Where the pages go: through the page selection and the calibration to the PDF (its sink
// asking for printing at actual size) or to the images.
struct PageChain {
  PageChain(const Options& options, JobFiles& files) : PageChain(options, options.out, files) {}
  // The output is a parameter of its own because split letters use the same options with a
  // different file for each letter.
  PageChain(const Options& options, const std::optional<std::string>& out, JobFiles& files) {
    if (out && EndsWithPng(*out)) {
      // Images need no sink, so sink and actual_size stay null and Commit has nothing to do in
      // this case.
      written = MakePngOutput(files, *out, kPngDotsPerInch);
    } else {
      sink = out ? files.CreateOutput(*out) : files.StandardOutput();
      actual_size = std::make_unique<ActualSizeSink>(*sink);
      written = MakePdfOutput(*actual_size, out.value_or("standard output"));
    }
    // The chain is built from its far end, but pages travel the other way: calibrated, then
    // selected, then written. Selection is left out of the chain without --pages. Since calibrated
    // sees each page before the selection, its count is that of the whole document.
    if (options.pages) selected = MakeSelectedPages(*written, *options.pages);
    calibrated = MakeCalibratedOutput(selected ? *selected : *written, options.calibration);
  }
  PageOutput& output() { return *calibrated; }
  // Writes what is left.
  void Finish() {
    // The two counts differ only through the selection: --pages 7 on a document of three pages
    // writes none, and the message gives the three that calibrated counted.
    if (written->pages() == 0) {
      // Nothing is committed: the pages asked for are not in the document.
      throw UsageError{"--pages: the document has " + std::to_string(calibrated->pages()) +
                       (calibrated->pages() == 1 ? " page" : " pages")};
    }
    written->Finish();
  }
  // Makes the output whole.
  void Commit() {
    if (actual_size) actual_size->Commit();
  }

  // The order of the members matters. They are destroyed from last to first, so each output goes
  // before the one it passes pages to, and the sink goes last of all.
  std::unique_ptr<PdfSink> sink;
  std::unique_ptr<ActualSizeSink> actual_size;
  std::unique_ptr<PageOutput> written, selected, calibrated;
};

// Continuous stock, as the printer prints it.
void ConvertOnStock(JobInput& job, std::string_view start, MonoFont& font, PageOutput& output) {
  // Each form becomes a page at its own size; the paper and landscape options are not consulted.
  EscpPageModel model([&](const EscpPage& page) { DrawForm(page, font, output); });
  ReadJob(
      job, start, [&](std::string_view piece) { model.Feed(piece); }, [] { return false; });
  model.Finish();
  // A job that prints nothing still makes a document: one blank page.
  if (output.pages() == 0) {
    output.BeginPage(EscpPageModel::kLetterWidth * kPointsPerInch, EscpPageModel::kFormLength * kPointsPerInch);
    output.EndPage();
  }
}

// The labels of a job as mailing pieces: on envelopes, or on sheets with their barcodes or as
// households.
void ConvertPieces(const Options& options, const SheetTemplate* sheet, JobInput& job, std::string_view start,
                   ImbNumbering* numbering, PieceFilter& filter, Drives& drives, Streams& streams, MonoFont& font,
                   PageOutput& output) {
  const PieceOptions& pieces = options.pieces;
  // This feed reads the job when it is run, not here. With households it is replaced below before
  // it is ever run, which leaves the job free for LabelsOfJob.
  PieceFeed feed = PiecesOfJob(job, start, filter);
  std::vector<MailingPiece> households;
  if (pieces.households) {
    std::vector<PrintedLabel> labels;
    for (PrintedLabel& label : LabelsOfJob(job, start)) {
      // The labels are filtered here, once, because the household feed below does not ask the
      // filter again.
      if (IsAlignmentLabel(label) || filter.Keep(label)) labels.push_back(std::move(label));
    }
    filter.EndFirstPass();
    std::vector<std::string> notes;
    // A list must have been given by now: pieces.list is read without a test.
    households = HouseholdPieces(labels, drives, *pieces.list, notes);
    for (const std::string& note : notes) streams.Complain("labpdf: note: " + note + "\n");
    // Refers to the vector declared at the top of the function, which stays unchanged from here
    // on. The feed can therefore be run any number of times without touching the job.
    feed = [&households](const PieceSink& sink) {
      for (const MailingPiece& piece : households) sink(piece.block, piece.label);
    };
  }
  // Envelopes run the feed once, so no second pass is prepared for them, and sheet may be null on
  // this path.
  if (pieces.envelope) {
    MakeEnvelopes(pieces, feed, numbering, filter, font, output);
    return;
  }
  // Two passes over the pieces, the first for the job's type size: the job read again, or
  // the households kept.
  auto pass = [&]() -> PieceFeed {
    if (pieces.households) return feed;
    job.Rewind();
    return PiecesOfJob(job, job.Next(), filter);
  };
  PiecesOnSheets(options, *sheet, feed, pass, numbering, filter, output);
}

// Every letter into the one output.
class OneOutput : public LetterOutputs {
 public:
  explicit OneOutput(PageOutput& output) : output_(output) {}
  // The record number is ignored: letters follow one another in the same document.
  PageOutput& Open(const std::string&) override { return output_; }
  // Leaves the output open, because more letters may follow; ConvertLetters finishes and commits
  // it after the last one.
  void Close() override {}

 private:
  PageOutput& output_;
};

// Each letter a PDF of its own in the folder, named by its record number.
class SplitOutputs : public LetterOutputs {
 public:
  // Holds references to the options and the files, so both must outlive it.
  SplitOutputs(const Options& options, JobFiles& files, std::string folder)
      : options_(options), files_(files), folder_(std::move(folder)) {}
  PageOutput& Open(const std::string& number) override {
    // Fills the number up to five digits: "12" becomes 00012.pdf, and "123456" is kept as it is.
    // The test on the size keeps the unsigned subtraction from wrapping.
    std::string name = std::string(number.size() < 5 ? 5 - number.size() : 0, '0') + number + ".pdf";
    // A chain for each letter means that --pages applies within each letter, and a letter that has
    // none of those pages ends the run with a usage error. The name ends in .pdf, so these are
    // never images.
    chain_ = std::make_unique<PageChain>(options_, folder_ + "/" + name, files_);
    return chain_->output();
  }
  void Close() override {
    // Every Open needs its Close: a chain dropped without one, as when writing a letter throws, is
    // never committed.
    chain_->Finish();
    chain_->Commit();
    chain_.reset();
  }

 private:
  const Options& options_;
  JobFiles& files_;
  std::string folder_;
  std::unique_ptr<PageChain> chain_;
};

// Letters of a labprint job, or of the list alone.
void ConvertLetters(const Options& options, JobFiles& files, Settings& settings, Drives& drives, Streams& streams) {
  const LetterJob& letters = *options.letters;
  std::unique_ptr<JobInput> job;
  std::string start;
  // With a list and no job named, the letters come from the list alone: job stays null and start
  // stays empty, and standard input is not read.
  if (options.job || !letters.list) {
    job = files.OpenJob(options.job);
    start = ReadStart(*job);
    if (start.empty()) throw Failure(FailureKind::kInputPastEnd, job->subject(), "empty print job");
    // Letters need addresses, so a report or any other stream is refused here, where Convert would
    // put it on paper.
    if (!ReadsAsLabels(start)) throw UsageError{"--letter: " + job->subject() + " is not a labprint job"};
  }
  std::optional<ImbNumbering> numbering;
  if (options.pieces.imb) numbering.emplace(*options.pieces.imb, settings);
  // A null pointer stands for no barcodes from here on.
  ImbNumbering* barcodes = numbering ? &*numbering : nullptr;
  // Collected during the run and shown only after the letters are written.
  std::vector<std::string> notes;
  if (letters.split) {
    SplitOutputs outputs(options, files, *letters.split);
    MakeLetters(letters, job.get(), start, drives, barcodes, outputs, notes);
  } else {
    PageChain chain(options, files);
    OneOutput output(chain.output());
    MakeLetters(letters, job.get(), start, drives, barcodes, output, notes);
    // No letter still makes a document: one blank page.
    if (chain.output().pages() == 0) {
      chain.output().BeginPage(letters.style.width, letters.style.height);
      chain.output().EndPage();
    }
    // The serials are saved between Finish and Commit. If saving fails, no output is committed
    // with numbers that were not recorded; if the commit fails, some numbers are used up, which
    // does less harm than using them twice.
    chain.Finish();
    if (numbering) numbering->Save();
    chain.Commit();
  }
  for (const std::string& note : notes) streams.Complain("labpdf: note: " + note + "\n");
  // Each letter's own file is in place as it is made, its serials written before it had them.
  if (letters.split && numbering) numbering->Save();
}

void Convert(const Options& options, JobFiles& files, Settings& settings, Drives& drives, Streams& streams) {
  if (options.letters) {
    ConvertLetters(options, files, settings, drives, streams);
    return;
  }
  const PieceOptions& pieces = options.pieces;
  std::vector<SheetTemplate> templates;
  // The sheet is settled before the job is opened, so a misspelt name is reported without waiting
  // for standard input. It is null when the options name no sheet.
  const SheetTemplate* sheet = ChosenSheet(options, files, templates);
  options.modes.CheckTaken("--imb");
  JobMode mode = options.modes.First();
  std::unique_ptr<JobInput> job;
  std::string start;
  // These two modes draw from the sheet and the options alone. They open no job, and job stays
  // null for them.
  if (mode != JobMode::kCalibrationPage && mode != JobMode::kReturnLabels) {
    job = files.OpenJob(options.job);
    start = ReadStart(*job);
    if (start.empty()) throw Failure(FailureKind::kInputPastEnd, job->subject(), "empty print job");
  }

  MonoFont font;
  // Made only after the job is known to have content, so an empty or missing job fails before any
  // output is created.
  PageChain chain(options, files);
  PageOutput& output = chain.output();

  bool labels = job && ReadsAsLabels(start);
  std::optional<ImbNumbering> numbering;
  // Barcodes are set up for label jobs only. A report sent with --imb comes out on paper, takes no
  // serials and leaves the saved ones alone.
  if (pieces.imb && labels) numbering.emplace(*pieces.imb, settings);
  PieceFilter filter(pieces.include_incomplete);
  // A job that is not labels goes where a document goes.
  if (!labels && (mode == JobMode::kEnvelopes || mode == JobMode::kSheet || mode == JobMode::kAsPrinted))
    mode = JobMode::kPaper;
  // The mode may have just changed: a report with LABELS_SHEET set arrives as kSheet and is
  // handled as kPaper, on the default paper as no --paper was given. With --stock it stays kStock,
  // because that mode takes any job.
  switch (mode) {
    case JobMode::kLetters:  // made above
      break;
    case JobMode::kCalibrationPage: {
      TextFont text;
      // The sheet cannot be null here: OptionsOf has refused --calibration without a sheet, and
      // ChosenSheet throws for a name it does not find.
      DrawCalibrationPage(*sheet, text, output);
      break;
    }
    case JobMode::kReturnLabels:
      MakeReturnLabels(pieces, *sheet, options.skip.value_or(0), font, output);
      break;
    case JobMode::kEnvelopes:
      ConvertPieces(options, sheet, *job, start, numbering ? &*numbering : nullptr, filter, drives, streams, font,
                    output);
      break;
    case JobMode::kSheet:
      // Barcodes and households need whole pieces with their address blocks, so they go through
      // ConvertPieces. Plain labels go straight from the reader to the sheet.
      if (numbering || pieces.households) {
        ConvertPieces(options, sheet, *job, start, numbering ? &*numbering : nullptr, filter, drives, streams, font,
                      output);
      } else {
        ConvertOnSheets(options, *sheet, *job, start, filter, font, output);
      }
      break;
    case JobMode::kStock:
    // Only label jobs still have this mode here; others without a chosen mode were turned to paper
    // above.
    case JobMode::kAsPrinted:
      ConvertOnStock(*job, start, font, output);
      break;
    case JobMode::kPaper:
      ConvertOnPaper(options, options.paper ? *options.paper : DefaultPaper(settings), *job, start, font, output);
      break;
  }
  // The same order as in ConvertLetters, for the same reason: numbers are on record before a
  // document that carries them is in place.
  chain.Finish();
  if (numbering) numbering->Save();
  chain.Commit();
  streams.Complain(filter.Notes());
}

}  // namespace

int RunLabpdf(const std::vector<std::string>& args, JobFiles& files, Settings& settings, Streams& streams,
              Drives& drives) {
  CommandLine line = ReadCommandLine(kLabpdfSyntax, args);
  // A status here means that the command line has been dealt with and there is no job to do.
  if (std::optional<int> status = AnswerCommandLine(kLabpdfSyntax, line, streams)) return *status;
  try {
    Options options = OptionsOf(line, settings);
    // The order of these steps counts: the pieces are read against the modes, and the letters
    // against the pieces and the paper.
    options.pieces = PieceOptionsOf(line, options.modes, settings, files);
    if (options.modes.Has(JobMode::kLetters))
      options.letters = LetterJobOf(line, options.pieces, options.paper, settings, files);
    // Comes after the option checks, so a wrong option beside --list-sheets is still an error.
    // Neither this nor saving a profile opens a job, and with both given the listing wins.
    if (line.Has("--list-sheets")) {
      ListSheets(files, streams);
      return 0;
    }
    if (options.save_calibration) {
      SaveCalibration(options, settings, streams);
      return 0;
    }
    Convert(options, files, settings, drives, streams);
    return 0;
  } catch (const UsageError& error) {
    // Complaints about the command line can come from deep inside Convert, such as an unknown
    // sheet or pages the document does not have, and they end here like those of the option
    // reader.
    return ReportUsageError(kLabpdfSyntax, error.message, streams);
  } catch (const Failure& failure) {
    return ReportFailure(streams, "labpdf", failure);
  }
}

}  // namespace labels
