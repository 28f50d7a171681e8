/*
 * Turns captured terminal text into rows of cells, each with its glyph and the colours as shown.
 * ParseCapture walks the bytes once with a running set of attributes: an SGR escape goes through
 * Parameters to Apply, which changes the set, and CellOf stamps each glyph with it. The set
 * carries over line ends, so a colour holds until a later escape changes it. Colours stay ANSI
 * numbers until CellOf maps them.
 */
#include "tests/e2e/screen_colours.h"

#include <cstdlib>

namespace labels::e2e {
namespace {

struct Attributes {
  int fg = kDefaultColour;  // ANSI 0-255, or default
  int bg = kDefaultColour;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
};

// An empty part counts as 0: "" gives {0}, a full reset, and "1;" gives {1, 0}.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  if (text.empty()) return {0};
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of(";:", start);
    std::string part(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    values.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return values;
}

void Apply(Attributes& a, const std::vector<int>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0)
      a = Attributes{};
    else if (v == 1)
      a.bold = true;
    else if (v == 4)
      a.underline = true;
    else if (v == 5)
      a.blink = true;
    else if (v == 7)
      a.reverse = true;
    else if (v == 22)
      a.bold = false;
    else if (v == 24)
      a.underline = false;
    else if (v == 25)
      a.blink = false;
    else if (v == 27)
      a.reverse = false;
    else if (v >= 30 && v <= 37)
      a.fg = v - 30;
    else if (v == 39)
      a.fg = kDefaultColour;
    else if (v >= 40 && v <= 47)
      a.bg = v - 40;
    else if (v == 49)
      a.bg = kDefaultColour;
    else if (v >= 90 && v <= 97)
      a.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107)
      a.bg = v - 100 + 8;
    else if (v == 38 || v == 48) {
      // The index must skip the colour's own parameters: in 38;5;200 the 5 would otherwise be read
      // as blink. A sequence cut short sets the default colour.
      int colour = kDefaultColour;
      if (i + 2 < p.size() && p[i + 1] == 5) {
        colour = p[i + 2];
        i += 2;
      } else if (i + 4 < p.size() && p[i + 1] == 2) {
        colour = 256;  // a direct colour has no palette number
        i += 4;
      }
      (v == 38 ? a.fg : a.bg) = colour;
    }
  }
}

int PcColour(int ansi) { return ansi >= 0 && ansi < 16 ? PcColourOfAnsi(ansi) : ansi; }

TerminalCell CellOf(const Attributes& a, std::string glyph) {
  TerminalCell cell;
  cell.glyph = std::move(glyph);
  int fg = a.fg;
  // Bold brightens the ANSI number before the mapping and the swap: bold 33 gives 3, then 11, then
  // PC colour 14, which reverse video makes the background.
  if (a.bold && fg >= 0 && fg < 8) fg += 8;
  cell.fg = PcColour(fg);
  cell.bg = PcColour(a.bg);
  if (a.reverse) std::swap(cell.fg, cell.bg);
  cell.bold = a.bold;
  cell.underline = a.underline;
  cell.blink = a.blink;
  return cell;
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

int PcColourOfAnsi(int ansi) {
  // The two numberings differ in which bit is red and which blue; bit 3, brightness, stays. ANSI 9
  // gives kPcOfAnsi[1] + 8 = 12.
  static constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPcOfAnsi[ansi & 7] + (ansi & 8);
}

std::vector<std::vector<TerminalCell>> ParseCapture(std::string_view capture) {
  std::vector<std::vector<TerminalCell>> rows(1);
  Attributes attributes;
  size_t i = 0;
  while (i < capture.size()) {
    char c = capture[i];
    if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7e)) ++end;
      if (end < capture.size() && capture[end] == 'm')
        Apply(attributes, Parameters(capture.substr(i + 2, end - i - 2)));
      i = end + 1;
    } else if (c == '\x1b') {
      i += 2;  // another escape (e.g. a character set switch): not a cell
    } else {
      size_t length = Utf8Length(static_cast<unsigned char>(c));
      rows.back().push_back(CellOf(attributes, std::string(capture.substr(i, length))));
      i += length;
    }
  }
  // A final newline opens a row that gets no cells; it is dropped here, so "xy\n" is one row and
  // an empty capture none.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace labels::e2e
