// Writes core's code page 437 transliteration table (core/text/transliteration.h) as C++ source:
//
//   make_cp437_table OUTPUT.cc
//
// Run at build time under the C.UTF-8 locale, which glibc's iconv needs for its
// transliterations (under C or POSIX "ø" has none and comes out as "?"). For every code point
// of the Basic Multilingual Plane that code page 437 lacks, iconv's CP437//TRANSLIT form is
// kept when it has one; the "?" it writes for a character with no form means none. For the
// bytes 128-255 it writes their ASCII//TRANSLIT forms ("é" gives "e", "ß" "ss"), by which
// texts are compared with accents folded.
#include <iconv.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

class Converter {
 public:
  Converter(const char* to, const char* from = "UTF-8") : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "make_cp437_table: iconv cannot convert to %s: %s\n", to, std::strerror(errno));
      std::exit(1);
    }
  }
  ~Converter() { iconv_close(cd_); }
  // The converted bytes, or nothing (an empty string) when iconv refuses.
  std::string Convert(const std::string& text) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in = text;
    char out[64];
    char* in_at = in.data();
    size_t in_left = in.size();
    char* out_at = out;
    size_t out_left = sizeof out;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1)) return "";
    if (iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<size_t>(-1)) return "";
    return std::string(out, static_cast<size_t>(out_at - out));
  }

 private:
  iconv_t cd_;
};

std::string Literal(const std::string& bytes) {
  std::string literal = "\"";
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    char escape[8];
    if (byte >= 32 && byte < 127 && c != '"' && c != '\\' && c != '?') {
      literal += c;
    } else {
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    }
  }
  return literal + "\"";
}

// A form iconv made up of its "?" for what it cannot show is none.
bool IsForm(const std::string& form, char32_t code_point) {
  if (form.empty()) return false;
  if (form.find('?') == std::string::npos) return true;
  return code_point == U'\uFF1F' || code_point == U'\uFE56' || code_point == U'\uFE16';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp437_table OUTPUT.cc\n");
    return 2;
  }
  if (!std::setlocale(LC_ALL, "C.UTF-8")) {
    std::fprintf(stderr, "make_cp437_table: the C.UTF-8 locale is missing\n");
    return 1;
  }
  Converter plain("CP437"), translit("CP437//TRANSLIT"), ascii("ASCII//TRANSLIT"), glyph("UTF-8", "CP437");
  if (translit.Convert("\xC3\xB8") != "o") {  // ø: without the locale's rules it comes out "?"
    std::fprintf(stderr, "make_cp437_table: iconv gives no transliteration of U+00F8 under C.UTF-8\n");
    return 1;
  }
  std::string out =
      "// Made by tools/make_cp437_table from glibc's iconv (CP437//TRANSLIT, ASCII//TRANSLIT)\n"
      "// under C.UTF-8. Do not edit.\n"
      "#include \"core/text/transliteration.h\"\n\nnamespace labels {\n\n"
      "const TransliterationEntry kTransliterations[] = {\n";
  size_t count = 0;
  for (char32_t c = 0xA0; c <= 0xFFFD; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string text = Utf8(c);
    if (!plain.Convert(text).empty()) continue;  // code page 437 has it
    std::string form = translit.Convert(text);
    if (!IsForm(form, c)) continue;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(c));
    out += std::string("    {") + hex + ", " + Literal(form) + "},\n";
    ++count;
  }
  out += "};\nconst size_t kTransliterationCount = " + std::to_string(count) + ";\n\n";
  out += "const char* const kAsciiFormsOfHighBytes[128] = {\n";
  for (int byte = 128; byte < 256; ++byte) {
    std::string form = ascii.Convert(glyph.Convert(std::string(1, static_cast<char>(byte))));
    out += "    " + Literal(form.find('?') == std::string::npos ? form : "") + ",\n";
  }
  out += "};\n\n}  // namespace labels\n";
  std::FILE* file = std::fopen(argv[1], "w");
  if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "make_cp437_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
