#include "core/text/transliteration.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/cp437.h"

namespace labels {
namespace {

TEST(TransliterationTest, CodePointsTakeTheirCodePageFormOrNone) {
  struct Case {
    char32_t code_point;
    const char* bytes;  // "" for none
    bool transliterated;
  };
  const Case kCases[] = {
      {U'A', "A", false},         {U'\u00E9', "\x82", false},  // é is in the code page
      {U'\u00DF', "\xE1", false}, {U'\u00F8', "o", true},      // ß is, ø is not
      {U'\u0142', "l", true},     {U'\u0153', "oe", true},    {U'\u0141', "L", true},
      {U'\u201C', "\"", true},    {U'\u2019', "'", true},     {U'\u20AC', "EUR", true},
      {U'\u0416', "", false},     {U'\u4E2D', "", false},  // Cyrillic, CJK: none
      {U'\u01C5', "", false},     {U'\U0001F600', "", false},
  };
  for (const Case& c : kCases) {
    Cp437Form form = Cp437FormOf(c.code_point);
    EXPECT_EQ(form.bytes, c.bytes) << static_cast<unsigned>(c.code_point);
    EXPECT_EQ(form.transliterated, c.transliterated) << static_cast<unsigned>(c.code_point);
  }
}

// iconv's "?" for a character with no form is none, not a form; only question marks have it.
TEST(TransliterationTest, TheTableIsSortedAndHoldsNoQuestionMarks) {
  ASSERT_GT(kTransliterationCount, 500u);
  for (size_t i = 0; i < kTransliterationCount; ++i) {
    char32_t code_point = kTransliterations[i].code_point;
    if (i > 0) {
      EXPECT_LT(kTransliterations[i - 1].code_point, code_point);
    }
    if (code_point == U'\uFE16' || code_point == U'\uFE56' || code_point == U'\uFF1F') continue;
    EXPECT_EQ(std::string_view(kTransliterations[i].bytes).find('?'), std::string_view::npos)
        << static_cast<unsigned>(kTransliterations[i].code_point);
  }
}

TEST(TransliterationTest, FoldedWordsFoldCaseAccentsAndPunctuation) {
  const std::pair<const char*, const char*> kCases[] = {
      {"García-López, Ana", "garcia lopez ana"},
      {"  O'NEIL  ", "o neil"},
      {"Straße 1", "strasse 1"},
      {"Søren Œuvre", "soren oeuvre"},
      {"ÆBLE", "aeble"},
      {"...", ""},
      {"Жуков", "Жуков"},  // no form: kept as it is
  };
  for (auto [text, folded] : kCases) EXPECT_EQ(FoldedWords(text), folded) << text;
}

TEST(TransliterationTest, BytesFoldAsTheirGlyphsDo) {
  // Every byte alone, between words and doubled, against the same bytes' glyphs as UTF-8.
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<char>(byte);
    for (std::string bytes : {std::string(1, b), "Ab" + std::string(1, b) + "9z", std::string{'x', b, b, 'Y'}}) {
      std::string utf8;
      for (char c : bytes) utf8 += Utf8Of(static_cast<uint8_t>(c));
      EXPECT_EQ(FoldedWordsOfBytes(bytes), FoldedWords(utf8)) << "byte " << byte;
    }
  }
}

TEST(TransliterationTest, BytesFoldToTheirLetters) {
  EXPECT_EQ(FoldedFormOf('Q'), "q");
  EXPECT_EQ(FoldedFormOf('7'), "7");
  EXPECT_EQ(FoldedFormOf(0x90), "e");  // É
  EXPECT_EQ(FoldedFormOf(0xA5), "n");  // Ñ
  EXPECT_EQ(FoldedFormOf(0xE1), "ss");
  EXPECT_EQ(FoldedFormOf(','), "");
  EXPECT_EQ(FoldedFormOf(0xC4), "");  // a box-drawing line
}

}  // namespace
}  // namespace labels
