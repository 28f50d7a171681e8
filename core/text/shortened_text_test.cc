#include "core/text/shortened_text.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(ShortenedTextTest, CutsAtAWordWhenEnoughIsKeptElseAtTheWidth) {
  struct Case {
    const char* text;
    size_t width;
    const char* kept;
  } cases[] = {
      {"Kierkegaard-Hansen", 13, "Kierkegaard"},
      {"Dubois-Lefevre", 13, "Dubois-Lefevr"},                             // "Dubois" is under 8 characters
      {"Gudmundsdottir", 13, "Gudmundsdotti"},                             // no blank or hyphen
      {"Wolfeschlegel Steinhausen", 13, "Wolfeschlegel"},                  // the blank just past the field
      {"Abcdefghijkl- Mnop", 13, "Abcdefghijkl"},                          // never ends on a hyphen
      {"Abcdefghijkl -Mnop", 13, "Abcdefghijkl"},                          // nor on a blank
      {"c/o Begegnungszentrum, Hinterhaus", 24, "c/o Begegnungszentrum"},  // nor on a comma of lines joined
      {"Short", 13, "Short"},
      {"Exactly 13 ch", 13, "Exactly 13 ch"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenedText(c.text, c.width), c.kept) << c.text;
}

TEST(ShortenedTextTest, ALineBreaksAtTheLastBlankWhereItsFirstPartFits) {
  EXPECT_EQ(LineBreakAt("1200 Avenue of the Americas Suite 4500 Floor 45", 41), 38u);
  EXPECT_EQ(LineBreakAt("12345678901234567890123456789012345678901234", 41), std::string::npos);
  EXPECT_EQ(LineBreakAt(" 1234567890123456789012345678901234567890123", 41), std::string::npos);
}

}  // namespace
}  // namespace labels
