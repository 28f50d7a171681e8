/*
 * Sets each printed label into the next free cell and gathers its glyphs until the sheet ends. Add
 * asks the sequence for a cell, and Place works out one text size for the label and hands its
 * lines to AddText. A sheet is drawn when a label needs the next one, or at Finish, so the last
 * sheet is lost unless Finish is called.
 */
#include "labpdf/sheet_labels.h"

#include <algorithm>
#include <string>

#include "core/jobs/label_job_format.h"
#include "core/text/cp437.h"

namespace labels {
namespace {

// Trailing blanks go, so that they don't shrink the text; inner ones stay to hold their columns.
// One code point a byte makes size() the width in columns.
std::u32string Glyphs(std::string_view bytes) {
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  std::u32string glyphs;
  for (char byte : bytes) glyphs.push_back(byte == ' ' ? U' ' : GlyphOf(static_cast<uint8_t>(byte)));
  return glyphs;
}

}  // namespace

// The template, font and output are kept by reference and must outlive this object. cells must
// count no more cells a sheet than the template has, as its answers index cells_.
SheetLabels::SheetLabels(const SheetTemplate& sheet, CellSequence cells, bool outline, MonoFont& font,
                         PageOutput& output)
    : sheet_(sheet),
      cells_(sheet.Cells()),
      font_(font),
      output_(output),
      sequence_(std::move(cells)),
      outline_(outline) {}

void SheetLabels::Add(const PrintedLabel& label) {
  CellSequence::Place place = sequence_.Next();
  if (place.new_sheet) EndSheet();
  if (!page_) page_ = output_.BeginPage(sheet_.page_width, sheet_.page_height);
  Place(label, cells_[place.cell]);
  ++labels_;
}

void SheetLabels::Place(const PrintedLabel& label, const CellRect& cell) {
  // Taking the larger length first keeps the unsigned subtraction from wrapping when the number is
  // longer than kNumberWidth.
  std::string number(std::max<size_t>(label.number.size(), kNumberWidth) - label.number.size(), ' ');
  std::u32string tag = Glyphs(label.definition + number + label.number);
  std::vector<std::u32string> lines;
  size_t widest = tag.size();
  for (const std::string& line : label.lines) {
    lines.push_back(Glyphs(line));
    widest = std::max(widest, lines.back().size());
  }
  double margin = std::min(6.0, 0.08 * std::min(cell.width, cell.height));
  double width = cell.width - 2 * margin, height = cell.height - 2 * margin;
  // In a cell of 189 by 72 points the margin is 5.76, leaving a height of 60.48; five lines would
  // allow 10.08 points, so the limit of 10 holds unless the width asks for less. The 1 avoids
  // dividing by zero when all lines are blank.
  double size = std::min(
      {kLargestText, width / (std::max<size_t>(widest, 1) * font_.advance()), height / (kLines * kLineSpacing)});
  double cell_width = size * font_.advance();
  double line = size * kLineSpacing;
  // The five lines are centred in the height; the first baseline sits one text size down.
  double top = cell.y + margin + (height - kLines * line) / 2;
  double baseline = top + size;
  AddText(cell.x + cell.width - margin - tag.size() * cell_width, baseline, size, tag);
  for (const std::u32string& text : lines) {
    baseline += line;
    AddText(cell.x + margin, baseline, size, text);
  }
}

void SheetLabels::AddText(double x, double baseline, double size, const std::u32string& text) {
  std::vector<MonoFont::PlacedGlyph>& glyphs = glyphs_by_size_[size];
  double cell = size * font_.advance();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U' ') glyphs.push_back({x + static_cast<double>(i) * cell, baseline, text[i]});
  }
}

void SheetLabels::EndSheet() {
  // True for the first label, whose place is also a new sheet, and for a job without labels, which
  // gets no page.
  if (!page_) return;
  if (outline_) {
    cairo_set_line_width(page_, 0.5);
    for (const CellRect& cell : cells_) cairo_rectangle(page_, cell.x, cell.y, cell.width, cell.height);
    cairo_stroke(page_);
  }
  for (const auto& [size, glyphs] : glyphs_by_size_) font_.Draw(page_, size * font_.advance(), size, false, glyphs);
  glyphs_by_size_.clear();
  output_.EndPage();
  page_ = nullptr;
}

void SheetLabels::Finish() { EndSheet(); }

}  // namespace labels
