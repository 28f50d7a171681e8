#include "labpdf/labpdf.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/command_line.h"
#include "core/escp_page_model.h"
#include "core/failure.h"
#include "core/label_job_reader.h"
#include "core/report_lines.h"
#include "core/report_reader.h"
#include "core/upper_case.h"
#include "labpdf/form_pages.h"
#include "labpdf/glabels_templates.h"
#include "labpdf/job_files.h"
#include "labpdf/mailing_pieces.h"
#include "labpdf/mono_font.h"
#include "labpdf/page_output.h"
#include "labpdf/paper.h"
#include "labpdf/report_document.h"
#include "labpdf/sheet_labels.h"
#include "labpdf/text_font.h"

namespace labels {
namespace {

constexpr double kPngDotsPerInch = 96;
// The set-up line, the tag line and the four text lines of a label job's first row.
constexpr long kFirstRowLines = 6;
constexpr size_t kLongestStart = 1 << 14;

constexpr const char* kHelp =
    "Usage: labpdf [JOB] [-o OUT] [--sheet NAME [--skip N]]\n"
    "       labpdf [JOB] [-o OUT] --envelope SIZE [--from FILE] [--imb STID,MAILER_ID ...]\n"
    "       labpdf [JOB] [-o OUT] --sheet NAME --imb STID,MAILER_ID [--imb-id NN] [--imb-serial FIRST|next]\n"
    "       labpdf -o OUT --return-labels --sheet NAME [--count N] [--from FILE]\n"
    "       labpdf --list-sheets\n"
    "Turns a print job of the label suite (any ESC/P printer stream) into a PDF: vector text in\n"
    "DejaVu Sans Mono at true size, as a wide-carriage (13.6 in) ESC/P printer prints it, one\n"
    "page per 11-inch form: 8.5 in wide when all it prints lies within 8.5 in, 14 7/8 in else.\n"
    "\n"
    "JOB is the job file; standard input when it is missing or -.\n"
    "\n"
    "Settings (environment):\n"
    "  LABELS_TEMPLATES  a folder of gLabels *-templates.xml files (default the gLabels\n"
    "                    folders under /usr/share); the built-in sheets are always there\n"
    "  LABELS_ENVELOPE   the envelope size of label jobs when no --envelope, --sheet, --paper\n"
    "                    or --stock is given\n"
    "  LABELS_RETURN_ADDRESS  the return address itself, lines separated by newlines (up to 4),\n"
    "                    when no --from is given\n"
    "\n"
    "Options:\n"
    "  -o OUT         write the PDF to OUT instead of standard output; an OUT ending in .png\n"
    "                 writes one PNG image per page instead (OUT-1.png, OUT-2.png, ...)\n"
    "  --sheet NAME   put the labels of a labprint job one per cell on sheets of labels, in\n"
    "                 printed order (NAME is BRAND PART in any case, e.g. \"avery 5160\");\n"
    "                 alignment rows included; any other job comes out on forms\n"
    "  --skip N       leave the first N cells of the first sheet empty (a part-used sheet)\n"
    "  --list-sheets  list the sheet names: the gLabels templates and the built-in ones\n"
    "  --envelope SIZE  one envelope per label of a labprint job: 10 (#10), 6x9, DL, C5 or C6;\n"
    "                 the address inside the postal read area, the return address top left\n"
    "  --from FILE    the return address: the lines of FILE, up to 4\n"
    "  --return-labels  the return address in every cell of one sheet (with --sheet)\n"
    "  --count N      --return-labels: N labels instead of one sheet\n"
    "  --imb STID,MAILER_ID  an Intelligent Mail barcode under each address, on envelopes or\n"
    "                 sheets: service type ID, mailer ID of 6 or 9 digits; the routing code\n"
    "                 is the label's 5-digit zip (none else), the serial its record number\n"
    "  --imb-id NN    the barcode ID (default 00)\n"
    "  --imb-serial FIRST  serials counting up from FIRST; \"next\" goes on after the last one\n"
    "                 used with the mailer ID (kept in $XDG_STATE_HOME/labels/imb-serials)\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n"
    "\n"
    "Exit status: 0 done, 2 bad command line, 53 no such job, 62 empty job, 70 access denied,\n"
    "57 the job or the output cannot be read or written.\n";

const CommandSyntax kLabpdfSyntax{
    .program = "labpdf",
    .usage = "labpdf [JOB] [-o OUT] [--sheet NAME [--skip N]] | --list-sheets | -h | -V",
    .help = kHelp,
    .options =
        [] {
          std::vector<OptionSyntax> options = {{"-o", true}, {"--sheet", true}, {"--skip", true}, {"--paper", true},
                                               {"--stock"},  {"--landscape"},   {"--list-sheets"}};
          for (const OptionSyntax& option : MailingPieceOptions()) options.push_back(option);
          return options;
        }(),
    .most_operands = 1,
    .words = {.unknown_option = "unknown option {}", .too_many_operands = "one job at a time"}};

struct Options {
  std::optional<std::string> job = {}, out = {}, sheet = {};
  PieceOptions pieces = {};
  const Paper* paper = nullptr;
  int skip = 0;
  bool stock = false, landscape = false;
};

struct UsageError {
  std::string message;
};

int ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 6) throw UsageError{"--skip needs a number of cells, not \"" + text + "\""};
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      throw UsageError{"--skip needs a number of cells, not \"" + text + "\""};
  }
  return std::stoi(text);
}

Options OptionsOf(const CommandLine& line) {
  Options options{.out = line.Value("-o"), .sheet = line.Value("--sheet")};
  if (!line.operands.empty()) options.job = line.operands[0];
  if (std::optional<std::string> skip = line.Value("--skip")) {
    if (!options.sheet) throw UsageError{"--skip goes with --sheet"};
    options.skip = ParseCount(*skip);
  }
  if (std::optional<std::string> paper = line.Value("--paper")) {
    options.paper = PaperNamed(*paper);
    if (!options.paper) throw UsageError{"--paper takes letter, a4 or legal, not \"" + *paper + "\""};
  }
  options.stock = line.Has("--stock");
  options.landscape = line.Has("--landscape");
  if (options.paper && options.sheet) throw UsageError{"--paper and --sheet: a sheet has its own paper"};
  if (options.stock && (options.paper || options.sheet))
    throw UsageError{"--stock goes with neither --paper nor --sheet"};
  return options;
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  return Lower(path.substr(path.size() - 4)) == ".png";
}

// The start of the job: its first lines, as far as the first row of a label job goes.
std::string ReadStart(JobInput& job) {
  std::string start;
  while (std::count(start.begin(), start.end(), '\n') < kFirstRowLines && start.size() < kLongestStart) {
    std::string_view more = job.Next();
    if (more.empty()) break;
    start += more;
  }
  return start;
}

// A job goes on sheets when it starts as a labprint job and its first row reads as labels;
// any other job, and one too damaged to read, comes out on forms.
bool ReadsAsLabels(std::string_view start) {
  if (!LabelJobReader::StartsLabelJob(start)) return false;
  bool read = false;
  LabelJobReader probe([&](const PrintedLabel&) { read = true; });
  probe.Feed(start);
  return read;
}

// text, with blanks after it up to width.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

void ListSheets(JobFiles& files, Streams& streams) {
  std::string listing;
  for (const SheetTemplate& sheet : AvailableTemplates(files)) {
    std::string count = std::to_string(sheet.Cells().size());
    listing += Padded(sheet.Name(), 24) + " " + Padded(sheet.paper, 10) + " " +
               std::string(4 - std::min<size_t>(4, count.size()), ' ') + count + " labels  " + sheet.description + "\n";
  }
  streams.Print(listing);
}

// Feeds the whole job to feed, from its first byte; stops early when stop says so.
template <typename Feed, typename Stop>
void ReadJob(JobInput& job, std::string_view start, Feed feed, Stop stop) {
  for (std::string_view piece = start; !piece.empty() && !stop(); piece = job.Next()) feed(piece);
}

// A labreport job starts with its alignment line or with a page of the report.
bool MayBeReport(std::string_view start) {
  return start.starts_with(kAlignmentLine) || start.starts_with("\f") || start.starts_with(" \r\n");
}

// A job on paper: a report laid out again as a document (a first pass reads it and counts the
// pages, a second draws them), any other job's forms each scaled to fit inside the margins.
void ConvertOnPaper(const Options& options, const Paper& paper, JobInput& job, std::string_view start, MonoFont& mono,
                    PageOutput& output) {
  double width = options.landscape ? paper.height : paper.width;
  double height = options.landscape ? paper.width : paper.height;
  TextFont font;
  ReportDocument counting(width, height, font, nullptr, 0);
  ReportReader counter(counting);
  bool report = false;
  if (MayBeReport(start)) {
    ReadJob(
        job, start, [&](std::string_view piece) { counter.Feed(piece); }, [&] { return counter.failed(); });
    counting.Finish();
    report = counter.Finish();
    job.Rewind();
    start = {};
  }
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
  if (output.pages() == 0) {
    output.BeginPage(width, height);
    output.EndPage();
  }
}

void Convert(const Options& options, JobFiles& files, Settings& settings) {
  const PieceOptions& pieces = options.pieces;
  std::vector<SheetTemplate> templates;
  const SheetTemplate* sheet = nullptr;
  if (options.sheet) {
    templates = AvailableTemplates(files);
    sheet = FindTemplate(templates, *options.sheet);
    if (!sheet) throw UsageError{"no sheet named \"" + *options.sheet + "\" (labpdf --list-sheets lists them)"};
    if (static_cast<size_t>(options.skip) >= sheet->Cells().size()) {
      throw UsageError{"--skip " + std::to_string(options.skip) + ": " + sheet->Name() + " has " +
                       std::to_string(sheet->Cells().size()) + " labels a sheet"};
    }
    if (pieces.imb) CheckBarcodeRoom(*sheet);
  }
  if (pieces.imb && !sheet && !pieces.envelope) throw UsageError{"--imb goes with --envelope or --sheet"};
  if (pieces.return_labels) {
    MonoFont font;
    std::unique_ptr<PdfSink> sink;
    std::unique_ptr<PageOutput> output;
    if (options.out && EndsWithPng(*options.out)) {
      output = MakePngOutput(*options.out, kPngDotsPerInch);
    } else {
      sink = options.out ? files.CreateOutput(*options.out) : files.StandardOutput();
      output = MakePdfOutput(*sink, options.out.value_or("standard output"));
    }
    MakeReturnLabels(pieces, *sheet, options.skip, font, *output);
    output->Finish();
    if (sink) sink->Commit();
    return;
  }
  std::unique_ptr<JobInput> job = files.OpenJob(options.job);
  std::string start = ReadStart(*job);
  if (start.empty()) throw Failure(FailureKind::kInputPastEnd, job->subject(), "empty print job");

  MonoFont font;
  std::unique_ptr<PdfSink> sink;
  std::unique_ptr<PageOutput> output;
  if (options.out && EndsWithPng(*options.out)) {
    output = MakePngOutput(*options.out, kPngDotsPerInch);
  } else if (options.out) {
    sink = files.CreateOutput(*options.out);
    output = MakePdfOutput(*sink, *options.out);
  } else {
    sink = files.StandardOutput();
    output = MakePdfOutput(*sink, "standard output");
  }

  bool labels = ReadsAsLabels(start);
  std::optional<ImbNumbering> numbering;
  if (pieces.imb && labels) numbering.emplace(*pieces.imb, settings);
  if (pieces.envelope && labels) {
    MakeEnvelopes(pieces, *job, start, numbering ? &*numbering : nullptr, font, *output);
  } else if (sheet && labels && numbering) {
    MakeBarcodeSheets(*sheet, options.skip, *job, start, *numbering, font, *output);
  } else if (sheet && labels) {
    SheetLabels sheet_labels(*sheet, options.skip, font, *output);
    LabelJobReader reader([&](const PrintedLabel& label) { sheet_labels.Add(label); });
    ReadJob(
        *job, start, [&](std::string_view piece) { reader.Feed(piece); }, [] { return false; });
    reader.Finish();
    sheet_labels.Finish();
    if (output->pages() == 0) {
      output->BeginPage(sheet->page_width, sheet->page_height);
      output->EndPage();
    }
  } else if (options.stock || (labels && !options.paper)) {
    // Continuous stock, as the printer prints it.
    EscpPageModel model([&](const EscpPage& page) { DrawForm(page, font, *output); });
    ReadJob(
        *job, start, [&](std::string_view piece) { model.Feed(piece); }, [] { return false; });
    model.Finish();
    // A job that prints nothing still makes a document: one blank page.
    if (output->pages() == 0) {
      output->BeginPage(EscpPageModel::kLetterWidth * kPointsPerInch, EscpPageModel::kFormLength * kPointsPerInch);
      output->EndPage();
    }
  } else {
    ConvertOnPaper(options, options.paper ? *options.paper : DefaultPaper(settings), *job, start, font, *output);
  }
  output->Finish();
  if (sink) sink->Commit();
  if (numbering) numbering->Save(settings);
}

}  // namespace

int RunLabpdf(const std::vector<std::string>& args, JobFiles& files, Settings& settings, Streams& streams) {
  CommandLine line = ReadCommandLine(kLabpdfSyntax, args);
  if (std::optional<int> status = AnswerCommandLine(kLabpdfSyntax, line, streams)) return *status;
  try {
    Options options = OptionsOf(line);
    options.pieces = PieceOptionsOf(line, settings, files);
    if (line.Has("--list-sheets")) {
      ListSheets(files, streams);
      return 0;
    }
    Convert(options, files, settings);
    return 0;
  } catch (const UsageError& error) {
    return ReportUsageError(kLabpdfSyntax, error.message, streams);
  } catch (const PieceUsageError& error) {
    return ReportUsageError(kLabpdfSyntax, error.message, streams);
  } catch (const Failure& failure) {
    return ReportFailure(streams, "labpdf", failure);
  }
}

}  // namespace labels
