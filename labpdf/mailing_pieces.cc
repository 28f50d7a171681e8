/*
 * Reads the options shared by the mailing pieces and makes two kinds of them, envelopes and return
 * address labels. PieceOptionsOf checks the options in an order where later steps use what earlier
 * ones found. Job labels flow from LabelJobReader through a PieceFeed into MakeEnvelopes, which
 * asks ImbNumbering for a barcode where a block has a zip. ImbNumbering takes serials from the
 * settings, from a given start or from label numbers; with the settings as source it records a
 * reserved block ahead of use, and Save corrects the record at the end.
 */
#include "labpdf/mailing_pieces.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/ports/problem.h"
#include "core/text/utf8.h"
#include "labpdf/address_block.h"
#include "labpdf/imb_serials.h"
#include "labpdf/paper.h"
#include "labpdf/utf8_line.h"

namespace labels {
namespace {

constexpr double kLargestText = 10;                                 // points, on a sheet
constexpr double kLineSpacing = 1.2;                                // times the text size
constexpr double kAscent = 1901.0 / 2048, kDescent = 483.0 / 2048;  // DejaVu Sans Mono

// An empty text is not a number here. The cast matters because isdigit is undefined for a negative
// char.
bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The lines of a return address: each line of text, its end blanks and carriage return
// taken off, empty ones left out.
std::vector<std::string> ReturnLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that a last line without a newline is still taken. Text ending in a newline
  // yields one more empty line, which is dropped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Four lines of an address are far shorter: a file or setting longer is no return address.
constexpr size_t kLongestReturnAddress = 4096;

// The first control character or malformed byte of the return address, as an import tells
// it, with the line and column it is at; nothing when there is none. A line may end in CR LF.
std::optional<std::string> ReturnAddressFault(const std::string& where, const std::string& text) {
  int line = 1, column = 1;
  // The column counts code points, not bytes, as NextCodePoint moves at past a whole one. A
  // newline sets it to 0 and the loop's own step makes that 1 for the first character of the next
  // line.
  for (size_t at = 0; at < text.size(); ++column) {
    size_t start = at;
    std::optional<char32_t> code_point = NextCodePoint(text, at);
    if (code_point == U'\n') {
      ++line;
      column = 0;
      continue;
    }
    // By now at points behind the character read, so text[at] is its follower. That is how a
    // carriage return is let through before a newline or at the very end and refused in the middle
    // of a line.
    std::string fault;
    if (!code_point) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[start]));
      fault = std::string("byte ") + hex + " is not UTF-8 text";
    } else if (IsControlCharacter(*code_point) && !(*code_point == U'\r' && (at == text.size() || text[at] == '\n'))) {
      fault = "the control character " + CodePointName(*code_point) + " cannot be printed";
    }
    if (!fault.empty()) return ProblemLine(where, {line, column, "the return address: " + fault});
  }
  return std::nullopt;
}

ImbOptions ImbOptionsOf(const CommandLine& line, const std::string& given) {
  ImbOptions imb;
  size_t comma = given.find(',');
  if (comma == std::string::npos) throw UsageError{"--imb takes STID,MAILER_ID, not \"" + given + "\""};
  imb.service_type = given.substr(0, comma);
  imb.mailer_id = given.substr(comma + 1);
  imb.barcode_id = line.Value("--imb-id").value_or("00");
  // No serial is known yet, so zeros of the right length stand in and ImbFieldProblem can judge
  // the other fields now, before a piece is made.
  std::string serial(SerialDigits(imb.mailer_id), '0');
  if (std::optional<std::string> problem =
          ImbFieldProblem({imb.barcode_id, imb.service_type, imb.mailer_id, serial, ""})) {
    throw UsageError{"--imb: " + *problem};
  }
  // The length is tested before stoll: 18 digits fit a long long, while a longer number might
  // overflow and throw. With no --imb-serial both serial fields stay unset and Next uses the label
  // numbers.
  if (std::optional<std::string> first = line.Value("--imb-serial")) {
    if (*first == "next") {
      imb.next_serial = true;
    } else if (!AllDigits(*first) || first->size() > 18 || !SerialField(std::stoll(*first), imb.mailer_id)) {
      throw UsageError{"--imb-serial: the serial number \"" + *first + "\" does not fit: with a " +
                       std::to_string(imb.mailer_id.size()) + "-digit mailer ID it has at most " +
                       std::to_string(SerialDigits(imb.mailer_id)) + " digits"};
    } else {
      imb.first_serial = std::stoll(*first);
    }
  }
  return imb;
}

// The text size that fits the lines into width and height, never above largest.
double FittingSize(const std::vector<std::string>& lines, double width, double height, double advance, double largest) {
  // Starts at 1 so that a block without characters does not divide by zero. In a fixed-width font
  // the longest line decides: 30 characters with an advance of 0.6 in 144 points give size 8, and
  // four lines in 60 points would allow 12.5, so 8 is used.
  size_t widest = 1;
  for (const std::string& line : lines) widest = std::max(widest, CodePointCount(line));
  double rows = std::max<double>(1, static_cast<double>(lines.size()));
  return std::min({largest, width / (static_cast<double>(widest) * advance), height / (rows * kLineSpacing)});
}

void DrawBlock(cairo_t* page, MonoFont& font, double x, double top, double size,
               const std::vector<std::string>& lines) {
  // The caller gives the top of the block, but text is placed by its baseline, one ascent lower.
  double baseline = top + kAscent * size;
  for (const std::string& line : lines) {
    DrawUtf8Line(page, font, x, baseline, size, line);
    baseline += size * kLineSpacing;
  }
}

std::string Inches(double points) {
  char text[16];
  // Three significant digits, so 180 points read 2.5.
  std::snprintf(text, sizeof text, "%.3g", points / kPointsPerInch);
  return text;
}

// Cells on sheets one after another, the first skip cells of the first sheet left empty.
class SheetCells {
 public:
  SheetCells(const SheetTemplate& sheet, int skip, PageOutput& output)
      : sheet_(sheet), cells_(sheet.Cells()), output_(output), next_(static_cast<size_t>(skip)) {}
  // The page and cell of the next piece.
  std::pair<cairo_t*, CellRect> Next() {
    // The page is changed only when a further piece asks for a cell, so a sheet filled exactly is
    // not followed by a blank one.
    if (next_ >= cells_.size()) {
      Finish();
      next_ = 0;
    }
    if (!page_) page_ = output_.BeginPage(sheet_.page_width, sheet_.page_height);
    return {page_, cells_[next_++]};
  }
  // May be called with no page open, as Next does when it wraps before the first piece or a caller
  // does after none.
  void Finish() {
    if (page_) output_.EndPage();
    page_ = nullptr;
  }

 private:
  const SheetTemplate& sheet_;
  std::vector<CellRect> cells_;
  PageOutput& output_;
  cairo_t* page_ = nullptr;
  size_t next_;
};

// Hands on alignment labels too; callers that do not want them filter in their sink. The bytes in
// start come first, and an empty start means an empty job.
void ReadLabels(JobInput& job, std::string_view start, const LabelJobReader::LabelSink& sink) {
  LabelJobReader reader(sink);
  for (std::string_view piece = start; !piece.empty(); piece = job.Next()) reader.Feed(piece);
  reader.Finish();
}

}  // namespace

std::vector<OptionSyntax> MailingPieceOptions() {
  return {{"--envelope", true}, {"--from", true},        {"--return-labels"},    {"--count", true},
          {"--imb", true},      {"--imb-id", true},      {"--imb-serial", true}, {"--households"},
          {"--list", true},     {"--include-incomplete"}};
}

namespace {

std::optional<EnvelopeSize> EnvelopeOf(const CommandLine& line, const ChosenModes& modes, Settings& settings) {
  std::optional<std::string> envelope = line.Value("--envelope");
  // The setting counts only when envelopes were chosen, so a configured size does not turn another
  // kind of run into envelopes. The flag also lets the error name the source of a bad size.
  bool of_settings = !envelope && modes.Has(JobMode::kEnvelopes);
  if (of_settings) envelope = settings.Variable("LABELS_ENVELOPE");
  if (!envelope) return std::nullopt;
  std::optional<EnvelopeSize> size = FindEnvelope(*envelope);
  if (!size) {
    throw UsageError{(of_settings ? "the envelope setting (LABELS_ENVELOPE or settings.conf)" : "--envelope") +
                     std::string(" takes ") + EnvelopeNames() + ", not \"" + *envelope + "\""};
  }
  modes.CheckRefused(JobMode::kEnvelopes);
  return size;
}

std::vector<std::string> ReturnAddressOf(const CommandLine& line, Settings& settings, JobFiles& files) {
  std::optional<std::string> from = line.Value("--from");
  std::string where = !from ? "LABELS_RETURN_ADDRESS" : *from == "-" ? "standard input" : *from;
  std::optional<std::string> text =
      from ? files.ReadSmallFile(*from, kLongestReturnAddress) : settings.Variable("LABELS_RETURN_ADDRESS");
  // A file from which ReadSmallFile gives no text is treated as too long: 4097 blanks make the
  // length test below report it. A missing setting, by contrast, simply means no return address.
  if (from && !text) text = std::string(kLongestReturnAddress + 1, ' ');
  if (!text) return {};
  if (text->size() > kLongestReturnAddress) {
    throw UsageError{"the return address in " + where + " is longer than " + std::to_string(kLongestReturnAddress) +
                     " bytes; it takes at most " + std::to_string(kReturnAddressLines) + " lines"};
  }
  // Runs on the text as read, before ReturnLines drops blanks and empty lines, so that the line
  // and column told match the source.
  if (std::optional<std::string> fault = ReturnAddressFault(where, *text)) throw UsageError{*fault};
  std::vector<std::string> lines = ReturnLines(*text);
  if (lines.size() > kReturnAddressLines) {
    throw UsageError{"the return address has " + std::to_string(lines.size()) + " lines; it takes at most " +
                     std::to_string(kReturnAddressLines)};
  }
  return lines;
}

// Looks at options.return_address, so ReturnAddressOf must have filled it before.
void ReadReturnLabels(const CommandLine& line, const ChosenModes& modes, PieceOptions& options) {
  options.return_labels = line.Has("--return-labels");
  if (options.return_labels) {
    modes.CheckNeeded(JobMode::kReturnLabels);
    if (options.return_address.empty())
      throw UsageError{"--return-labels needs a return address (--from FILE or LABELS_RETURN_ADDRESS)"};
    modes.CheckRefused(JobMode::kReturnLabels);
  }
  if (std::optional<std::string> count = line.Value("--count")) {
    modes.CheckTaken("--count");
    // At most six digits keeps stoi within range; 999999 is the largest count taken and 0 is
    // refused.
    if (!AllDigits(*count) || count->size() > 6 || std::stoi(*count) < 1)
      throw UsageError{"--count needs a number of labels, not \"" + *count + "\""};
    options.count = std::stoi(*count);
  }
}

void ReadHouseholds(const CommandLine& line, const ChosenModes& modes, PieceOptions& options) {
  options.households = line.Has("--households");
  options.list = line.Value("--list");
  // Letters are made of a list alone too.
  bool letters = modes.Has(JobMode::kLetters);
  // Households need a list in every mode, while a list without households is accepted for letters
  // alone.
  if (options.households ? !options.list : options.list && !letters)
    throw UsageError{"--households goes with --list LIST"};
  if (!options.households) return;
  modes.CheckTaken("--households");
  // The default drive is B:, so LAB.001 becomes B:LAB.001. A list given without --households
  // leaves this function unchanged.
  if (options.list->size() < 2 || (*options.list)[1] != ':') options.list = "B:" + *options.list;
}

}  // namespace

PieceOptions PieceOptionsOf(const CommandLine& line, const ChosenModes& modes, Settings& settings, JobFiles& files) {
  PieceOptions options;
  options.envelope = EnvelopeOf(line, modes, settings);
  options.return_address = ReturnAddressOf(line, settings, files);
  // Has to follow the line above, whose return address it tests.
  ReadReturnLabels(line, modes, options);
  if (std::optional<std::string> imb = line.Value("--imb")) {
    options.imb = ImbOptionsOf(line, *imb);
  } else if (line.Has("--imb-id") || line.Has("--imb-serial")) {
    throw UsageError{"--imb-id and --imb-serial go with --imb"};
  }
  ReadHouseholds(line, modes, options);
  modes.CheckTaken("--include-incomplete");
  options.include_incomplete = line.Has("--include-incomplete");
  return options;
}

ImbNumbering::ImbNumbering(const ImbOptions& options, Settings& settings) : options_(options), settings_(settings) {
  if (options.next_serial) {
    // Held before the last serial is read, so that the number continued from is read under the
    // hold. If 41 was the last for this mailer ID, next_ is 42; with no entry it is 1.
    settings.HoldSerials();
    next_ = LastSerial(settings.ReadSerials().value_or(""), options.mailer_id).value_or(0) + 1;
  } else if (options.first_serial) {
    next_ = *options.first_serial;
  }
}

// Counts up when a start or next was asked for. Otherwise the label's own number is the serial,
// and one that is not all digits or is longer than 18 becomes 0. A serial too long for the mailer
// ID throws and does not reach last_, so Save cannot record it.
ImbSymbol ImbNumbering::Next(const PrintedLabel& label, const std::string& zip) {
  bool counting = options_.next_serial || options_.first_serial;
  long long serial = 0;
  if (counting) {
    serial = next_++;
  } else if (AllDigits(label.number) && label.number.size() <= 18) {
    serial = std::stoll(label.number);
  }
  std::optional<std::string> field = SerialField(serial, options_.mailer_id);
  if (!field) {
    throw UsageError{"--imb-serial: the serial number " + std::to_string(serial) + " does not fit: with a " +
                     std::to_string(options_.mailer_id.size()) + "-digit mailer ID it has at most " +
                     std::to_string(SerialDigits(options_.mailer_id)) + " digits"};
  }
  if (counting) last_ = serial;
  // Recorded before the symbol is returned, and again only when a serial passes the reserved end,
  // which spares a write for each piece.
  if (options_.next_serial && (!reserved_ || serial > *reserved_)) Reserve(serial);
  return EncodeImb({options_.barcode_id, options_.service_type, options_.mailer_id, *field, zip});
}

// Writes the end of a block of serials as the last one used. A run that breaks off before Save
// therefore leaves a gap in the numbers, not serials that a later run would repeat. The end is
// capped at what the field holds: with six digits, most is 1000000 and the highest serial 999999.
void ImbNumbering::Reserve(long long serial) {
  long long most = 1;
  for (size_t digit = 0; digit < SerialDigits(options_.mailer_id); ++digit) most *= 10;
  reserved_ = std::min(serial + kReservedAtOnce - 1, most - 1);
  settings_.WriteSerials(WithLastSerial(settings_.ReadSerials().value_or(""), options_.mailer_id, *reserved_));
}

// Replaces the reserved end with the serial really reached, giving back the unused rest of the
// block. If no serial was drawn the record stays as it was.
void ImbNumbering::Save() const {
  if (!options_.next_serial || !last_) return;
  settings_.WriteSerials(WithLastSerial(settings_.ReadSerials().value_or(""), options_.mailer_id, *last_));
}

PieceFeed PiecesOfJob(JobInput& job, std::string_view start, PieceFilter& filter) {
  // The feed keeps references to job and filter and a view of start, so these must outlive it. It
  // reads the job as it runs, so it is meant for one run. The filter is not asked about alignment
  // labels.
  return [&job, start, &filter](const PieceSink& sink) {
    ReadLabels(job, start, [&](const PrintedLabel& label) {
      if (!IsAlignmentLabel(label) && filter.Keep(label)) sink(AddressBlockOf(label), label);
    });
  };
}

// Keeps the whole job in memory, alignment labels included.
std::vector<PrintedLabel> LabelsOfJob(JobInput& job, std::string_view start) {
  std::vector<PrintedLabel> labels;
  ReadLabels(job, start, [&](const PrintedLabel& label) { labels.push_back(label); });
  return labels;
}

// The envelope size must be set. A piece without a zip is still made; when barcodes are wanted it
// is counted in the filter and takes no serial.
void MakeEnvelopes(const PieceOptions& options, const PieceFeed& pieces, ImbNumbering* numbering, PieceFilter& filter,
                   MonoFont& font, PageOutput& output) {
  EnvelopePages envelopes(*options.envelope, options.return_address, font, output);
  pieces([&](const AddressBlock& block, const PrintedLabel& label) {
    if (numbering && !block.zip.empty()) {
      ImbSymbol symbol = numbering->Next(label, block.zip);
      envelopes.Add(block, &symbol);
    } else {
      if (numbering) filter.CountNoBarcode();
      envelopes.Add(block, nullptr);
    }
  });
  // With no pieces one blank page of the envelope's size is written, so the output is not left
  // without pages.
  if (output.pages() == 0) {
    output.BeginPage(options.envelope->width, options.envelope->height);
    output.EndPage();
  }
}

// MailingLabels::Add clamps the barcode between the side zones of its cell, which needs a label at
// least this wide.
void CheckBarcodeRoom(const SheetTemplate& sheet) {
  double needed = ImbWidthNeeded() * kPointsPerInch;
  if (sheet.label_width < needed) {
    throw UsageError{"--imb: the labels of " + sheet.Name() + " are " + Inches(sheet.label_width) +
                     " in wide; the barcode with its clear zones needs " + Inches(needed) + " in"};
  }
}

void MakeReturnLabels(const PieceOptions& options, const SheetTemplate& sheet, int skip, MonoFont& font,
                      PageOutput& output) {
  SheetCells cells(sheet, skip, output);
  // Without --count the rest of the first sheet is filled: 30 cells with 4 skipped make 26 labels.
  int count = options.count.value_or(static_cast<int>(sheet.Cells().size()) - skip);
  for (int i = 0; i < count; ++i) {
    auto [page, cell] = cells.Next();
    // A cell whose shorter side is 72 points gets 5.76; from 75 points up the margin stays 6.
    double margin = std::min(6.0, 0.08 * std::min(cell.width, cell.height));
    double size = FittingSize(options.return_address, cell.width - 2 * margin, cell.height - 2 * margin, font.advance(),
                              kLargestText);
    // The true height without the gap below the last line, used to centre the block: three lines
    // at size 10 make 24 + 11.64 = 35.64 points.
    double height =
        (static_cast<double>(options.return_address.size()) - 1) * size * kLineSpacing + (kAscent + kDescent) * size;
    DrawBlock(page, font, cell.x + margin, cell.y + (cell.height - height) / 2, size, options.return_address);
  }
  cells.Finish();
}

}  // namespace labels
