// The 25x80 text screen as an in-memory grid. Both consoles keep one: the fake console just
// holds it, the terminal console copies it to the terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace labels {

// The 16-colour text palette.
enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
};

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = kGrey;
  uint8_t bg = kBlack;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kTextRows = 24;  // rows 1-24 scroll; row 25 never does

  Screen();

  void SetColours(uint8_t fg, uint8_t bg);
  void SetBorder(uint8_t colour) { border_ = colour; }
  // Fills the screen with blanks in the current colours; cursor to row 1, column 1.
  void Clear();
  // Rows and columns count from 1; values outside the screen are clamped onto it.
  void Locate(int row, int column);
  void ShowCursor(bool visible) { cursor_visible_ = visible; }
  void SetCursorShape(int start_line, int end_line);

  // Writes each byte at the cursor in the current colours and moves right. Past column 80
  // the text goes on at column 1 of the next row; below row 24 rows 1-24 scroll up. On row
  // 25 bytes past column 80 are dropped.
  void Write(std::string_view text);
  // A line end: column 1 of the next row (scrolling below row 24).
  void NewLine();
  void WriteLine(std::string_view text) {
    Write(text);
    NewLine();
  }

  int CursorRow() const { return row_; }
  // A write that fills column 80 leaves the cursor there until the next byte or line end.
  int CursorColumn() const { return column_ > kColumns ? kColumns : column_; }
  // True after a write filled column 80: the next byte goes to column 1 of the next row.
  bool WrapPending() const { return column_ > kColumns; }
  bool CursorVisible() const { return cursor_visible_; }
  int CursorStart() const { return cursor_start_; }
  int CursorEnd() const { return cursor_end_; }
  uint8_t Foreground() const { return fg_; }
  uint8_t Background() const { return bg_; }
  uint8_t Border() const { return border_; }

  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The 80 bytes of a row, as text.
  std::string RowText(int row) const;
  // All 25 rows, each ended by '\n'.
  std::string ToString() const;

 private:
  void Scroll();

  std::array<std::array<Cell, kColumns>, kRows> cells_;
  int row_ = 1;
  int column_ = 1;  // kColumns + 1 while a wrap is pending
  uint8_t fg_ = kGrey;
  uint8_t bg_ = kBlack;
  uint8_t border_ = kBlack;
  bool cursor_visible_ = true;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
};

}  // namespace labels
