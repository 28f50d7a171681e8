#include "labpdf/text_font.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels {

TextFont::TextFont() : regular_(kFamily, false), bold_(kFamily, true) {}

namespace {

// The glyph of the code point at at, at moved past it: printable ASCII from the table of the
// bytes, whose glyphs those are; text that is not UTF-8 as a question mark.
const FontFace::Glyph& NextGlyph(FontFace& face, std::string_view text, size_t& at, char32_t& code_point) {
  unsigned char byte = static_cast<unsigned char>(text[at]);
  if (byte >= 32 && byte < 127) {
    ++at;
    code_point = byte;
    return face.GlyphOfByte(byte);
  }
  code_point = NextCodePoint(text, at).value_or(U'?');
  return face.GlyphOf(code_point);
}

}  // namespace

double TextFont::Width(std::string_view text, double size, bool bold) {
  FontFace& face = bold ? bold_ : regular_;
  double width = 0;
  char32_t code_point;
  for (size_t at = 0; at < text.size();) width += NextGlyph(face, text, at, code_point).advance;
  return width * size;
}

double TextFont::WidthOfBytes(std::string_view bytes, double size, bool bold) {
  const FontFace& face = bold ? bold_ : regular_;
  double width = 0;
  for (char byte : bytes) width += face.GlyphOfByte(static_cast<uint8_t>(byte)).advance;
  return width * size;
}

void TextFont::Place(Run& run, const FontFace::Glyph& glyph, bool blank, std::string_view utf8, double& x,
                     double baseline, double size) {
  if (!blank) {
    run.all_ascii = run.all_ascii && utf8.size() == 1 && utf8[0] > ' ' && utf8[0] < 0x7f;
    run.utf8.append(utf8);
    run.glyphs.push_back({glyph.index, x, baseline});
    run.clusters.push_back({static_cast<int>(utf8.size()), 1});
  }
  x += glyph.advance * size;
}

TextFont::Run& TextFont::RunOf(double size, bool bold) {
  auto [at, added] = added_[bold ? 1 : 0].try_emplace(size);
  if (added && !spare_.empty()) {
    at->second = std::move(spare_.back());
    spare_.pop_back();
  }
  return at->second;
}

void TextFont::Add(std::string_view text, double x, double baseline, double size, bool bold) {
  FontFace& face = bold ? bold_ : regular_;
  Run& run = RunOf(size, bold);
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    char32_t code_point;
    const FontFace::Glyph& glyph = NextGlyph(face, text, at, code_point);
    // Bytes that are not UTF-8 stand for the question mark they are drawn as.
    bool utf8 = code_point != U'?' || text[start] == '?';
    Place(run, glyph, code_point == U' ', utf8 ? text.substr(start, at - start) : "?", x, baseline, size);
  }
}

void TextFont::AddBytes(std::string_view bytes, double x, double baseline, double size, bool bold) {
  const FontFace& face = bold ? bold_ : regular_;
  Run& run = RunOf(size, bold);
  for (char byte : bytes) {
    uint8_t code = static_cast<uint8_t>(byte);
    const FontFace::Glyph& glyph = face.GlyphOfByte(code);
    if (code > ' ' && code < 0x7f) {
      // Printable ASCII, its own UTF-8 (the bulk of any report, so placed without a look-up).
      run.utf8 += byte;
      run.glyphs.push_back({glyph.index, x, baseline});
      run.clusters.push_back({1, 1});
      x += glyph.advance * size;
    } else {
      Place(run, glyph, byte == ' ', Utf8ViewOf(code), x, baseline, size);
    }
  }
}

void TextFont::DrawAdded(cairo_t* cr) {
  for (int bold = 0; bold < 2; ++bold) {
    for (auto& [size, run] : added_[bold]) {
      if (run.glyphs.empty()) continue;
      cairo_set_font_face(cr, bold ? bold_.face() : regular_.face());
      cairo_set_font_size(cr, size);
      // The text goes along with the glyphs, so the words of a PDF can be found and copied.
      // A glyph of printable ASCII is the font's glyph of that one character, which cairo
      // finds on its own; the text would cost it a check of each glyph for nothing.
      if (run.all_ascii) {
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
        continue;
      }
      cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                             static_cast<int>(run.glyphs.size()), run.clusters.data(),
                             static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t{});
    }
    for (auto& [size, run] : added_[bold]) {
      run.glyphs.clear();
      run.clusters.clear();
      run.utf8.clear();
      run.all_ascii = true;
      spare_.push_back(std::move(run));
    }
    added_[bold].clear();
  }
}

}  // namespace labels
