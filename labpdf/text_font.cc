#include "labpdf/text_font.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels {

TextFont::TextFont() : regular_(kFamily, false), bold_(kFamily, true) {}

namespace {

// The code point at at, moved past it; ASCII without a call.
char32_t NextOf(std::string_view text, size_t& at) {
  unsigned char byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    ++at;
    return byte;
  }
  return NextCodePoint(text, at).value_or(U'?');
}

struct ByteText {
  char utf8[3];
  uint8_t size;
};

// Each byte's glyph as UTF-8.
const std::array<ByteText, 256>& ByteTexts() {
  static const std::array<ByteText, 256> kTexts = [] {
    std::array<ByteText, 256> texts{};
    for (int byte = 0; byte < 256; ++byte) {
      std::string utf8 = Utf8Of(static_cast<uint8_t>(byte));
      texts[byte].size = static_cast<uint8_t>(utf8.copy(texts[byte].utf8, sizeof texts[byte].utf8));
    }
    return texts;
  }();
  return kTexts;
}

}  // namespace

double TextFont::Width(std::string_view text, double size, bool bold) {
  FontFace& face = bold ? bold_ : regular_;
  double width = 0;
  for (size_t at = 0; at < text.size();) width += face.GlyphOf(NextOf(text, at)).advance;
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
    run.utf8.append(utf8);
    run.glyphs.push_back({glyph.index, x, baseline});
    run.clusters.push_back({static_cast<int>(utf8.size()), 1});
  }
  x += glyph.advance * size;
}

void TextFont::Add(std::string_view text, double x, double baseline, double size, bool bold) {
  FontFace& face = bold ? bold_ : regular_;
  Run& run = added_[bold ? 1 : 0][size];
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    char32_t code_point = NextOf(text, at);
    if (code_point == U'?' && text[start] != '?') {
      // Not UTF-8: drawn as the question mark it is measured as.
      Place(run, face.GlyphOf(U'?'), false, "?", x, baseline, size);
      continue;
    }
    Place(run, face.GlyphOf(code_point), code_point == U' ', text.substr(start, at - start), x, baseline, size);
  }
}

void TextFont::AddBytes(std::string_view bytes, double x, double baseline, double size, bool bold) {
  const FontFace& face = bold ? bold_ : regular_;
  Run& run = added_[bold ? 1 : 0][size];
  const std::array<ByteText, 256>& texts = ByteTexts();
  for (char byte : bytes) {
    uint8_t code = static_cast<uint8_t>(byte);
    Place(run, face.GlyphOfByte(code), byte == ' ', {texts[code].utf8, texts[code].size}, x, baseline, size);
  }
}

void TextFont::DrawAdded(cairo_t* cr) {
  for (int bold = 0; bold < 2; ++bold) {
    for (auto& [size, run] : added_[bold]) {
      if (run.glyphs.empty()) continue;
      cairo_set_font_face(cr, bold ? bold_.face() : regular_.face());
      cairo_set_font_size(cr, size);
      // The text goes along with the glyphs, so the words of a PDF can be found and copied.
      cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                             static_cast<int>(run.glyphs.size()), run.clusters.data(),
                             static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t{});
    }
    added_[bold].clear();
  }
}

}  // namespace labels
