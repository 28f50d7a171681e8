/*
 * Draws envelopes, one page for each call of Add: the return address in the top left corner, then
 * the address block, then the barcode if there is one. FindEnvelope picks a size from a fixed
 * table, and the size's us flag decides between two layouts. Within a page the order matters: the
 * text is measured and shrunk first, then placed, and the barcode hangs from the last line drawn.
 */
#include "labpdf/envelope_pages.h"

#include <algorithm>

#include "core/text/upper_case.h"
#include "core/text/utf8.h"
#include "labpdf/imb_drawing.h"
#include "labpdf/paper.h"
#include "labpdf/utf8_line.h"

namespace labels {
namespace {

constexpr double kLineSpacing = 1.2;  // times the text size
constexpr double kInch = kPointsPerInch;
constexpr double kSideMargin = 0.5 * kInch;
constexpr double kBlockBottom = 1.0 * kInch;   // above the bottom edge, US sizes
// With the bottom limit this leaves a band 1.75 in high, 126 points, for the lines and the barcode
// together.
constexpr double kReadAreaTop = 2.75 * kInch;  // above the bottom edge, US sizes
constexpr double kUsBlockLeft = 0.42;          // of the width
constexpr double kReturnCorner = 0.25 * kInch;
// Of the text size: how far a capital rises above its baseline, and a descender below it.
constexpr double kAscent = 1901.0 / 2048, kDescent = 483.0 / 2048;  // DejaVu Sans Mono

constexpr EnvelopeSize kSizes[] = {
    {"10", 9.5 * kInch, 4.125 * kInch, true},
    {"6x9", 9 * kInch, 6 * kInch, true},
    {"DL", 220 * kPointsPerMillimetre, 110 * kPointsPerMillimetre, false},
    {"C5", 229 * kPointsPerMillimetre, 162 * kPointsPerMillimetre, false},
    {"C6", 162 * kPointsPerMillimetre, 114 * kPointsPerMillimetre, false},
};

// Counts characters, not bytes, since each takes one advance of the fixed-width font: a "ü" is two
// bytes but one column.
size_t Characters(const std::string& utf8) { return CodePointCount(utf8); }

}  // namespace

std::optional<EnvelopeSize> FindEnvelope(std::string_view name) {
  for (const EnvelopeSize& size : kSizes) {
    // Case does not matter: "dl" finds "DL".
    if (Upper(size.name) == Upper(name)) return size;
  }
  return std::nullopt;
}

std::string EnvelopeNames() {
  std::string names;
  for (const EnvelopeSize& size : kSizes) names += (names.empty() ? "" : ", ") + std::string(size.name);
  return names;
}

EnvelopePages::EnvelopePages(const EnvelopeSize& size, std::vector<std::string> return_address, MonoFont& font,
                             PageOutput& output)
    : size_(size), return_address_(std::move(return_address)), font_(font), output_(output) {}

void EnvelopePages::Add(const AddressBlock& block, const ImbSymbol* barcode) {
  cairo_t* page = output_.BeginPage(size_.width, size_.height);
  // Text is placed by its baseline, so the ascent is added to put the tops of the capitals at the
  // corner distance.
  double baseline = kReturnCorner + kAscent * kReturnText;
  for (const std::string& line : return_address_) {
    DrawUtf8Line(page, font_, kReturnCorner, baseline, kReturnText, line);
    baseline += kReturnText * kLineSpacing;
  }

  size_t widest = 0;
  for (const std::string& line : block.lines) widest = std::max(widest, Characters(line));
  double barcode_height = barcode ? ImbHeightNeeded() * kInch : 0;
  double barcode_width = barcode ? ImbWidthNeeded() * kInch : 0;
  double lines = static_cast<double>(block.lines.size());
  double text = kEnvelopeText;
  // The text shrinks where it must; the barcode never does (the caller checked its room).
  auto text_width = [&] { return static_cast<double>(widest) * text * font_.advance(); };
  // Both lambdas see text by reference and so follow each change of it. Three lines take two steps
  // of 1.2 and one text size, 3.4 times the size; no lines take nothing.
  auto text_height = [&] { return lines > 0 ? (lines - 1) * text * kLineSpacing + text : 0; };
  double left = 0, top = 0;
  if (size_.us) {
    double room = size_.width - 2 * kSideMargin;
    // Width and height grow in proportion to the text size, so one multiplication makes each fit.
    // The height step can only shrink the text further, which keeps the width within its room.
    if (text_width() > room) text *= room / text_width();
    double tallest = kReadAreaTop - kBlockBottom - barcode_height;
    if (text_height() > tallest) text *= tallest / text_height();
    double width = std::max(text_width(), barcode_width);
    // The block starts at 0.42 of the width but moves left when it would cross the right margin.
    // On a "10", 684 points wide, that is 287; a block 400 wide starts at 684 - 36 - 400 = 248.
    // The left margin wins over both.
    left = std::max(kSideMargin, std::min(kUsBlockLeft * size_.width, size_.width - kSideMargin - width));
    // The block is set from the bottom up, so more lines raise its top.
    top = size_.height - kBlockBottom - barcode_height - text_height();
  } else {
    left = size_.width / 2;
    top = 0.55 * size_.height;
    // Here the text starts at mid-width and has only the right half, less the margin; its height
    // is not limited.
    double room = size_.width - kSideMargin - left;
    if (text_width() > room) text *= room / text_width();
  }
  baseline = top + kAscent * text;
  for (const std::string& line : block.lines) {
    DrawUtf8Line(page, font_, left, baseline, text, line);
    baseline += text * kLineSpacing;
  }
  if (barcode) {
    // The loop left baseline one step below the last line, so that step is taken back before the
    // descender and the clear zone are added.
    double bars_top = baseline - text * kLineSpacing + kDescent * text + kImbEndClearZone * kInch;
    DrawImb(page, *barcode, left + kImbSideClearZone * kInch, bars_top);
  }
  output_.EndPage();
  ++pages_;
}

}  // namespace labels
