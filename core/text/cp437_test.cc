/*
 * Checks the glyph table and its inverse against each other for bytes 1-255, then samples the
 * UTF-8 output and characters outside the set.
 */
#include "core/text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace labels {
namespace {

TEST(Cp437Test, EveryByteButZeroComesBackFromItsGlyph) {
  std::set<char32_t> glyphs;
  // Byte 0 is skipped because it shares the space with byte 32. Any other shared glyph would make
  // ByteOf return the lower byte for both, so uniqueness is tested as well.
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = GlyphOf(static_cast<uint8_t>(byte));
    EXPECT_TRUE(glyphs.insert(glyph).second) << "byte " << byte << " shares its glyph";
    EXPECT_EQ(ByteOf(glyph), byte) << "byte " << byte;
  }
}

TEST(Cp437Test, GlyphsOfControlAndHighBytes) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0, " "},   {1, "☺"},   {7, "•"},   {10, "◙"},  {13, "♪"},  {27, "←"},  {65, "A"},
      {127, "⌂"}, {130, "é"}, {156, "£"}, {179, "│"}, {201, "╔"}, {225, "ß"}, {255, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Of(c.byte), c.utf8) << "byte " << int(c.byte);
}

TEST(Cp437Test, CharactersOutsideThePcSetHaveNoByte) {
  EXPECT_EQ(ByteOf(U'€'), std::nullopt);
  EXPECT_EQ(ByteOf(U'\u00FE'), std::nullopt);  // thorn
  EXPECT_EQ(ByteOf(U'β'), 0xE1);               // look-alike of the sharp s
}

}  // namespace
}  // namespace labels
