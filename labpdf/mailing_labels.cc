/*
 * Sets address blocks into the cells of label sheets. A first pass feeds the job to JobTypeSize,
 * whose size() is then given to MailingLabels for the second pass. There Add takes the next cell,
 * wraps or shrinks a block that does not fit, and queues its text in the font; EndSheet draws the
 * queued text and closes the page. Both passes measure with BlockRoom, so they need the same sheet
 * and style, and Finish must follow the last Add or the last sheet stays open.
 */
#include "labpdf/mailing_labels.h"

#include <algorithm>

#include "labpdf/imb_drawing.h"
#include "labpdf/paper.h"

namespace labels {
namespace {

constexpr double kSmallestText = 4;  // a label is never set smaller than this
constexpr double kSizeStep = 0.25;   // the sizes tried for a label set smaller
constexpr double kTagGap = 1;        // between the tag and the block's room
constexpr double kIndent = 9;        // of the lines, inside the markup margin

// From the top of the first line to the bottom of the last, so n lines have n - 1 steps between
// them. The height grows in proportion to size, which lets callers divide a room by the height at
// size 1.
double BlockHeight(size_t lines, double size) {
  if (lines == 0) return 0;
  return (static_cast<double>(lines) - 1) * size * MailingLabels::kLineSpacing +
         size * (TextFont::kAscent + TextFont::kDescent);
}

std::string TagOf(const PrintedLabel& label) { return label.definition + " " + label.number; }

}  // namespace

CellRect BlockRoom(const CellRect& cell, const SheetTemplate& sheet, const MailingStyle& style) {
  // The margin is held to a quarter of the cell's shorter side: a cell 24 points high with a
  // markup margin of 9 gets 6 and keeps 12 for text.
  double margin = std::min(sheet.markup_margin, std::min(cell.width, cell.height) / 4);
  CellRect room{cell.x + margin, cell.y + margin, cell.width - 2 * margin, cell.height - 2 * margin};
  // The barcode takes its room from the bottom, so only the height shrinks; the tag takes it from
  // the top, so y moves too.
  if (style.barcode) room.height -= ImbHeightNeeded() * kPointsPerInch;
  if (style.tag) {
    double tag_height = MailingLabels::kTagSize * (TextFont::kAscent + TextFont::kDescent) + kTagGap;
    room.y += tag_height;
    room.height -= tag_height;
  }
  return room;
}

std::vector<std::string> FitBlock(const std::vector<std::string>& lines, double size, const CellRect& room,
                                  TextFont& font) {
  std::vector<std::string> set;
  for (const std::string& line : lines) {
    if (font.Width(line, size) <= room.width) {
      set.push_back(line);
      continue;
    }
    // Wrapped at the last blank that lets the piece before it fit.
    std::string rest = line;
    // If 12 NORTH MAIN STREET is too wide but 12 NORTH MAIN fits, the line is cut there, the blank
    // is dropped and STREET is tried next. A first word too wide by itself leaves no usable blank,
    // and the whole block fails.
    while (font.Width(rest, size) > room.width) {
      size_t blank = rest.rfind(' ');
      while (blank != std::string::npos && blank > 0 && font.Width(rest.substr(0, blank), size) > room.width)
        blank = rest.rfind(' ', blank - 1);
      if (blank == std::string::npos || blank == 0) return {};
      set.push_back(rest.substr(0, blank));
      rest = rest.substr(blank + 1);
    }
    set.push_back(rest);
  }
  if (BlockHeight(set.size(), size) > room.height) return {};
  return set;
}

MailingLabels::JobTypeSize::JobTypeSize(const SheetTemplate& sheet, MailingStyle style, TextFont& font)
    : sheet_(sheet), style_(style), font_(font) {}

void MailingLabels::JobTypeSize::Add(const PrintedLabel& label) {
  if (!IsAlignmentLabel(label)) Add(AddressBlockOf(label));
}

void MailingLabels::JobTypeSize::Add(const AddressBlock& block) {
  // An empty block has height 0, which would be a divisor below.
  if (block.lines.empty()) return;
  CellRect room = BlockRoom({0, 0, sheet_.label_width, sheet_.label_height}, sheet_, style_);
  double widest = 0;
  for (const std::string& line : block.lines) widest = std::max(widest, font_.Width(line, 1));
  // Widths are taken at size 1, so a room of 150 points and a widest line of 15 give 10 points.
  // Wrapping is not considered here.
  double fits =
      std::min(widest > 0 ? room.width / widest : kLargestText, room.height / BlockHeight(block.lines.size(), 1));
  largest_fitting_ = std::min(largest_fitting_, fits);
}

// A job whose tightest block fits at 7.5 still gets 9, leaving that block to be wrapped or shrunk
// in Add. With no blocks the answer is 12.
double MailingLabels::JobTypeSize::size() const { return std::max(kSmallestJobText, largest_fitting_); }

MailingLabels::MailingLabels(const SheetTemplate& sheet, CellSequence cells, double size, MailingStyle style,
                             TextFont& font, PageOutput& output)
    : sheet_(sheet),
      cells_(sheet.Cells()),
      sequence_(std::move(cells)),
      size_(size),
      style_(style),
      font_(font),
      output_(output) {}

void MailingLabels::Add(const PrintedLabel& label, const AddressBlock& block, const ImbSymbol* barcode) {
  if (IsAlignmentLabel(label)) return;
  // Taken after the alignment test, so alignment labels use no cell, whereas a label with an empty
  // block does.
  CellSequence::Place place = sequence_.Next();
  if (place.new_sheet) EndSheet();
  if (!page_) page_ = output_.BeginPage(sheet_.page_width, sheet_.page_height);
  const CellRect& cell = cells_[place.cell];
  ++labels_;
  if (style_.tag) {
    std::string tag = TagOf(label);
    double margin = std::min(sheet_.markup_margin, std::min(cell.width, cell.height) / 4);
    font_.Add(tag, cell.x + cell.width - margin - font_.Width(tag, kTagSize),
              cell.y + margin + kTagSize * TextFont::kAscent, kTagSize);
  }
  if (block.lines.empty()) return;
  CellRect room = BlockRoom(cell, sheet_, style_);
  double size = size_;
  std::vector<std::string> lines = FitBlock(block.lines, size, room, font_);
  // Wraps the original lines afresh at each size, for instance 9, 8.75, 8.5 and so on down to 4.
  while (lines.empty() && size - kSizeStep >= kSmallestText) {
    size -= kSizeStep;
    lines = FitBlock(block.lines, size, room, font_);
  }
  if (lines.empty()) {
    // Not even wrapped at the smallest size: the lines as they are, at the size that fits them.
    lines = block.lines;
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, font_.Width(line, 1));
    size = std::min(room.width / widest, room.height / BlockHeight(lines.size(), 1));
  }
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font_.Width(line, size));
  // Left-aligned lines, indented as far as the room allows up to kIndent, so that the blocks of a
  // sheet line up.
  double x = room.x + std::clamp((room.width - widest) / 2, 0.0, kIndent);
  double baseline =
      room.y + std::max(0.0, (room.height - BlockHeight(lines.size(), size)) / 2) + size * TextFont::kAscent;
  for (const std::string& line : lines) {
    font_.Add(line, x, baseline, size);
    baseline += size * kLineSpacing;
  }
  if (barcode && style_.barcode) {
    // Under the block's last descender, its clear zones kept from the cell's edges.
    double side = kImbSideClearZone * kPointsPerInch;
    // std::clamp needs its lower bound not above the upper, so the cell must be wide enough for
    // the barcode and both side zones.
    double left = std::clamp(x, cell.x + side, cell.x + cell.width - side - barcode->width * kPointsPerInch);
    // The loop above has moved baseline one step past the last line, so that step is taken back
    // first.
    double top = baseline - size * kLineSpacing + size * TextFont::kDescent + kImbEndClearZone * kPointsPerInch;
    DrawImb(page_, *barcode, left, top);
  }
}

void MailingLabels::EndSheet() {
  // Nothing is open before the first label or after a sheet was ended, so repeated calls do no
  // harm.
  if (!page_) return;
  if (style_.outline) {
    cairo_set_line_width(page_, 0.5);
    for (const CellRect& cell : cells_) cairo_rectangle(page_, cell.x, cell.y, cell.width, cell.height);
    cairo_stroke(page_);
  }
  // The queued text has to reach the page before EndPage closes it.
  font_.DrawAdded(page_);
  output_.EndPage();
  page_ = nullptr;
}

void MailingLabels::Finish() { EndSheet(); }

}  // namespace labels
