// Terminfo sequences turned into the bytes of a drawing.
//
// AppendTerminfo: a capability as tputs sends it (padding as the entry says).
// CursorMove: the terminal's cursor address (terminfo "cup") for a row and column counted
// from 0. Nearly every terminal has the ANSI form, ESC [ row+1 ; column+1 H, which is written
// directly; any other goes through tparm, whose cost (a few microseconds, more with cold
// caches) would sit between a key and its echo.
#pragma once

#include <string>

namespace labels {

void AppendTerminfo(std::string& out, const char* sequence);

class CursorMove {
 public:
  explicit CursorMove(const char* cup);
  // Appends the sequence that puts the cursor at row, column.
  void AppendTo(std::string& out, int row, int column) const;

 private:
  const char* cup_;
  bool ansi_;
};

}  // namespace labels
