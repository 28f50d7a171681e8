/*
 * Checks case mapping of code page 437 bytes and of UTF-8 text, and sets it beside LatinUpper and
 * the ASCII-only Upper, which treat accented letters differently. Most byte strings are written as
 * Unicode text and converted by Bytes.
 */
#include "core/text/cp437_case.h"

#include <gtest/gtest.h>

#include "core/text/cp437.h"
#include "core/text/latin_upper.h"
#include "core/text/upper_case.h"

namespace labels {
namespace {

std::string Bytes(std::u32string_view text) {
  std::string bytes;
  // The optional is read without a check, so every character of text must have a code page byte.
  for (char32_t c : text) bytes += static_cast<char>(*ByteOf(c));
  return bytes;
}

TEST(Cp437CaseTest, AccentedLettersWithACapitalMapBothWays) {
  struct Case {
    std::u32string_view small, capital;
  } cases[] = {
      {U"müller söhne gmbh", U"MÜLLER SÖHNE GMBH"},
      {U"béranger", U"BÉRANGER"},
      {U"åse æble ça niño", U"ÅSE ÆBLE ÇA NIÑO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437Upper(Bytes(c.small)), Bytes(c.capital));
    EXPECT_EQ(Cp437Lower(Bytes(c.capital)), Bytes(c.small));
  }
}

TEST(Cp437CaseTest, LettersWithNoCapitalInTheCodePageStay) {
  // á í ó ú â ê ß have no capital in the code page; box drawing and the rest are no letters.
  std::string bytes = Bytes(U"áíóúâêîôûàèìòùëïÿß╔£");
  EXPECT_EQ(Cp437Upper(bytes), bytes);
  EXPECT_EQ(Cp437Upper(Bytes(U"garcía")), Bytes(U"GARCíA"));
  EXPECT_EQ(Cp437Upper(Bytes(U"königstraße")), Bytes(U"KÖNIGSTRAßE"));
}

TEST(Cp437CaseTest, EveryByteKeepsItsCaseRoundTrip) {
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    // One order is enough: 'A' turns into 'a' by the first, but comes back as 'A' by the second.
    EXPECT_TRUE(Cp437Lower(Cp437Upper(c)) == c || Cp437Upper(Cp437Lower(c)) == c) << byte;
  }
}

TEST(Cp437CaseTest, TextInUpperCaseAsTheCodePageHasIt) {
  // í and ó have a byte but no capital there, Ł and ź have no byte; all four stay.
  EXPECT_EQ(Cp437UpperText("García Müller-Łódź"), "GARCíA MÜLLER-ŁóDź");
  // The literal is split because b is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(Cp437UpperText("a\xFF"
                           "b"),
            "A\xFF"
            "B");
}

TEST(Cp437CaseTest, PrintedTextHasEveryLatinCapital) {
  EXPECT_EQ(LatinUpper("García Łódź straße ÿ"), "GARCÍA ŁÓDŹ STRAßE Ÿ");
}

TEST(Cp437CaseTest, AsciiUpperLeavesBytesAbove127) {
  std::string bytes = Bytes(U"müller");
  EXPECT_EQ(Upper(bytes), Bytes(U"MüLLER"));
}

}  // namespace
}  // namespace labels
