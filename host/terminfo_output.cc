#include "host/terminfo_output.h"

#include <curses.h>
#include <term.h>

#include <charconv>
#include <cstring>

namespace labels {
namespace {

std::string* g_out = nullptr;  // tputs hands its bytes to a plain function
int AppendByte(int c) {
  g_out->push_back(static_cast<char>(c));
  return c;
}

}  // namespace

void AppendTerminfo(std::string& out, const char* sequence) {
  if (!sequence) return;
  g_out = &out;
  tputs(sequence, 1, AppendByte);
}

CursorMove::CursorMove(const char* cup) : cup_(cup), ansi_(std::strcmp(cup, "\x1b[%i%p1%d;%p2%dH") == 0) {}

void CursorMove::AppendTo(std::string& out, int row, int column) const {
  if (!ansi_) {
    AppendTerminfo(out, tparm(cup_, row, column, 0, 0, 0, 0, 0, 0, 0));
    return;
  }
  // Each number's room ends before the byte that follows it, so no number can take that too.
  char text[32] = "\x1b[";
  char* const end = text + sizeof text;
  char* at = std::to_chars(text + 2, end - 2, row + 1).ptr;
  *at++ = ';';
  at = std::to_chars(at, end - 1, column + 1).ptr;
  *at++ = 'H';
  out.append(text, static_cast<size_t>(at - text));
}

}  // namespace labels
