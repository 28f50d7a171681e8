/*
 * Bytes written go into a grid of cells at a cursor counted from 1, so each access subtracts 1.
 * Write calls NewLine when a wrap is due, and NewLine either moves down or has Scroll shift the
 * text rows. The colours last set go into each cell written or blanked.
 */
#include "core/ports/screen.h"

#include <algorithm>

namespace labels {

Screen::Screen() { Clear(); }

void Screen::SetColours(uint8_t fg, uint8_t bg) {
  fg_ = fg & 15;
  bg_ = bg & 15;
}

void Screen::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', fg_, bg_});
  row_ = 1;
  column_ = 1;
}

void Screen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void Screen::SetCursorShape(int start_line, int end_line) {
  cursor_start_ = start_line;
  cursor_end_ = end_line;
}

void Screen::Write(std::string_view text) {
  for (char c : text) {
    // The wrap waits for another byte, so a full row followed by NewLine moves down once, not
    // twice.
    if (column_ > kColumns) {
      if (row_ == kRows) continue;
      NewLine();
    }
    cells_[row_ - 1][column_ - 1] = Cell{static_cast<uint8_t>(c), fg_, bg_};
    ++column_;
  }
}

void Screen::NewLine() {
  column_ = 1;
  if (row_ == kRows) return;
  if (row_ == kTextRows) {
    Scroll();
  } else {
    ++row_;
  }
}

void Screen::Scroll() {
  std::move(cells_.begin() + 1, cells_.begin() + kTextRows, cells_.begin());
  cells_[kTextRows - 1].fill(Cell{' ', fg_, bg_});
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text += static_cast<char>(cell.ch);
  return text;
}

std::string Screen::ToString() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += RowText(row) + '\n';
  return text;
}

}  // namespace labels
