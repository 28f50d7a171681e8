#include "core/problem.h"

#include <cstdio>

namespace labels {
namespace {

// The line goes to a terminal, and the texts in it come from a file of someone else's: a
// control character (C0, DEL, or C1 in its UTF-8 form) is written as \xNN so that it can
// neither act as a terminal command nor garble the line. Other UTF-8 text stays readable.
std::string Printable(const std::string& text) {
  std::string printable;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
              static_cast<unsigned char>(text[i + 1]) >= 0x80;
    if (c >= 32 && c != 127 && !c1) {
      printable += static_cast<char>(c);
      continue;
    }
    unsigned value = c1 ? static_cast<unsigned char>(text[++i]) : c;
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", value);
    printable += escape;
  }
  return printable;
}

}  // namespace

std::string ProblemLine(const std::string& file, const Problem& problem) {
  std::string line = Printable(file);
  if (problem.line > 0) line.append(":").append(std::to_string(problem.line));
  if (problem.column > 0) line.append(":").append(std::to_string(problem.column));
  return line.append(": ").append(Printable(problem.message));
}

std::string NoteLine(const std::string& file, const Problem& note) {
  return ProblemLine(file, {note.line, note.column, "note: " + note.message});
}

}  // namespace labels
