// DejaVu Sans, regular and bold, found through fontconfig and drawn through cairo: the
// proportional type of documents and mailing labels. Widths are the glyphs' advances without
// hinting or kerning, so a line measured is the line drawn, at any size.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "labpdf/font_face.h"

namespace labels {

class TextFont {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  // The top of a line's glyphs and the bottom of its descenders, as fractions of the size
  // above and below the baseline (what text extraction gives as a word's box).
  static constexpr double kAscent = 1901.0 / 2048;
  static constexpr double kDescent = 483.0 / 2048;

  // Throws Failure (file not found, naming the font) when fontconfig has no DejaVu Sans.
  TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  // The width in points of UTF-8 text at size points.
  double Width(std::string_view text, double size, bool bold = false);
  // The same of bytes as the PC shows them (code page 437, no control bytes), each byte's
  // glyph taken from the face's table of the 256.
  double WidthOfBytes(std::string_view bytes, double size, bool bold = false);
  // A byte's advance as a fraction of the size: WidthOfBytes is the sum of its bytes' advances,
  // added from the first, times the size.
  double AdvanceOfByte(char byte, bool bold = false) const {
    return (bold ? bold_ : regular_).GlyphOfByte(static_cast<uint8_t>(byte)).advance;
  }

  // Text is collected line by line and drawn in one call for each size and weight, which is
  // far cheaper in cairo than a call for each line.
  void Add(std::string_view text, double x, double baseline, double size, bool bold = false);
  void AddBytes(std::string_view bytes, double x, double baseline, double size, bool bold = false);
  // Draws what was added on cr and forgets it.
  void DrawAdded(cairo_t* cr);

 private:
  struct Run {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    bool all_ascii = true;  // every glyph one of printable ASCII
  };
  // A glyph placed at x, the text it stands for appended to the run's (so the words of a PDF
  // can be found and copied); a blank only moves x on.
  static void Place(Run& run, const FontFace::Glyph& glyph, bool blank, std::string_view utf8, double& x,
                    double baseline, double size);

  FontFace regular_, bold_;
  // The run of a size and weight, made from a spare one (its room kept) when it is new.
  Run& RunOf(double size, bool bold);

  std::unordered_map<double, Run> added_[2];  // by size; [0] regular, [1] bold
  std::vector<Run> spare_;                    // runs drawn and emptied
};

}  // namespace labels
