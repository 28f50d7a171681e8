#include "core/ports/problem.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/text/byte_words.h"

namespace labels {
namespace {

// Whether any of the word's bytes is below 32, 127 or 0xC2 (which begins a C1 control's UTF-8).
bool NeedsLook(uint64_t word) { return AnyByteBelow(word, 32) || AnyByteIs(word, 127) || AnyByteIs(word, 0xC2); }

// The same for sixteen bytes, compared all at once (the compiler's vectors: SSE2 on amd64).
bool NeedsLook16(const char* bytes) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  auto flags = (v < 32) | (v == 127) | (v == 0xC2);  // each byte all ones where it needs a look
  uint64_t halves[2];
  std::memcpy(halves, &flags, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace

// The line goes to a terminal, and the texts in it come from a file of someone else's: a
// control character (C0, DEL, or C1 in its UTF-8 form) is written as \xNN so that it can
// neither act as a terminal command nor garble the line. Other UTF-8 text stays readable.
void AppendPrintable(std::string& out, std::string_view text) {
  // The bytes that need a look, in a table: the notes of a large import run to megabytes.
  static const std::array<bool, 256> needs_look = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 32; ++byte) table[byte] = true;
    table[127] = table[0xC2] = true;
    return table;
  }();
  size_t plain = 0;  // the bytes before the first that needs a look, sixteen, then eight at a time
  while (plain + 16 <= text.size() && !NeedsLook16(text.data() + plain)) plain += 16;
  // The last sixteen, overlapping those looked at: most lines end there.
  if (plain + 16 > text.size() && text.size() >= 16 && !NeedsLook16(text.data() + text.size() - 16))
    plain = text.size();
  while (plain + 8 <= text.size() && !NeedsLook(WordAt(text, plain))) plain += 8;
  while (plain < text.size() && !needs_look[static_cast<unsigned char>(text[plain])]) ++plain;
  out.append(text.substr(0, plain));  // most lines whole
  for (size_t i = plain; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
              static_cast<unsigned char>(text[i + 1]) >= 0x80;
    if (c >= 32 && c != 127 && !c1) {
      out += static_cast<char>(c);
      continue;
    }
    unsigned value = c1 ? static_cast<unsigned char>(text[++i]) : c;
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", value);
    out += escape;
  }
}

void AppendProblemLine(std::string& out, const std::string& file, const Problem& problem, std::string_view kind) {
  AppendPrintable(out, file);
  char number[16];
  if (problem.line > 0) out.append(":").append(number, std::to_chars(number, number + sizeof number, problem.line).ptr);
  if (problem.column > 0)
    out.append(":").append(number, std::to_chars(number, number + sizeof number, problem.column).ptr);
  out.append(": ").append(kind);
  AppendPrintable(out, problem.message);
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
