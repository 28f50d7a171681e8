#include "core/ports/problem.h"

#include <algorithm>
#include <cstdio>

namespace labels {
namespace {

// The line goes to a terminal, and the texts in it come from a file of someone else's: a
// control character (C0, DEL, or C1 in its UTF-8 form) is written as \xNN so that it can
// neither act as a terminal command nor garble the line. Other UTF-8 text stays readable.
std::string Printable(const std::string& text) {
  bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 32 && byte != 127 && byte != 0xC2;
  });
  if (plain) return text;  // most lines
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

void AppendProblemLine(std::string& out, const std::string& file, const Problem& problem, std::string_view kind) {
  out += Printable(file);
  if (problem.line > 0) out.append(":").append(std::to_string(problem.line));
  if (problem.column > 0) out.append(":").append(std::to_string(problem.column));
  out.append(": ").append(kind).append(Printable(problem.message));
}

std::string ProblemLine(const std::string& file, const Problem& problem) {
  std::string line;
  AppendProblemLine(line, file, problem, "");
  return line;
}

std::string NoteLine(const std::string& file, const Problem& note) {
  std::string line;
  AppendProblemLine(line, file, note, "note: ");
  return line;
}

}  // namespace labels
