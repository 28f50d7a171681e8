// Text into code page 437 where the code page lacks a letter: one table for typed keys and
// imported values alike, made at build time by tools/make_cp437_table from glibc's iconv
// (CP437//TRANSLIT under C.UTF-8), so no program needs a converter at run time.
//
//   ø → "o"   ł → "l"   œ → "oe"   “ → "\""   € → "EUR"   Ж, 中 → none
//
// And texts compared with accents folded (find, duplicates): every byte as lower-case ASCII
// where it has a form (é → "e", ß → "ss", Ñ → "n"), from iconv's ASCII//TRANSLIT.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace labels {

struct TransliterationEntry {
  char32_t code_point;
  const char* bytes;  // code page 437
};
// In code point order; made by the generator.
extern const TransliterationEntry kTransliterations[];
extern const size_t kTransliterationCount;
// The ASCII forms of the bytes 128-255, "" for none; made by the generator.
extern const char* const kAsciiFormsOfHighBytes[128];

// The code page 437 bytes that stand for a character the code page lacks; nothing when it
// has no form (or when the code page has the character itself: see cp437.h's ByteOf).
std::optional<std::string_view> TransliterationOf(char32_t code_point);

// How a character goes into a record: its own byte (ByteOf), else its transliteration.
struct Cp437Form {
  std::string bytes;            // empty: none
  bool transliterated = false;  // bytes stand for the character, which the code page lacks
};
Cp437Form Cp437FormOf(char32_t code_point);

// What a typed character the code page lacks types, in every answer, field and number the
// operator types: its transliteration, each byte a character, when all of it is printable;
// else nothing (the key beeps).
std::string TypedFormOf(char32_t code_point);

// The lower-case ASCII form of a code page 437 byte: "é" (0x82) gives "e", "ß" (0xE1) "ss",
// letters and digits themselves in lower case; "" for a byte with no letter or digit in its
// form (punctuation, blanks, box drawing).
std::string_view FoldedFormOf(unsigned char byte);

// UTF-8 text folded for comparison: each character through its code page 437 form to its
// folded form; a character with neither is kept as its UTF-8 bytes. Punctuation and blanks
// become single blanks between words, none at either end: "García-López, Ana" gives
// "garcia lopez ana".
std::string FoldedWords(std::string_view utf8_text);

// The same words for code page 437 bytes as FoldedWords gives for their glyphs as UTF-8,
// without going through UTF-8: each byte folded by FoldedFormOf.
std::string FoldedWordsOfBytes(std::string_view bytes);

}  // namespace labels
