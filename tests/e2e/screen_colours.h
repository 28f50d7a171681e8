// Reads the text and colours of a terminal screen from `tmux capture-pane -p -e -N` output:
// each line holds the glyphs of one row, with SGR escapes where the attributes change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace labels::e2e {

constexpr int kDefaultColour = -1;  // the terminal's own foreground or background

// One cell as the eye sees it. Colours are numbers of the PC's 16-colour palette (0 black,
// 1 blue, 4 red, 7 grey, 14 yellow, 15 bright white), mapped from the terminal's ANSI
// colours; bold on a colour of the dark half counts as its bright partner, as an 8-colour
// terminal shows the bright half. Reverse video is already applied.
struct TerminalCell {
  std::string glyph = " ";  // one character, UTF-8
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool bold = false;
  bool underline = false;
  bool blink = false;
};

// Rows as the capture gives them; each row holds as many cells as the capture had
// characters for it (with -N that is the full width).
std::vector<std::vector<TerminalCell>> ParseCapture(std::string_view capture);

// The PC palette number of an ANSI colour 0-15 (0 black, 1 red, ... 7 white, 8-15 bright).
int PcColourOfAnsi(int ansi);

}  // namespace labels::e2e
