/*
 * Checks how a stored record becomes four lines of text, with and without end markers and with
 * addresses missing. Stored builds each record through the field setters, and a single table pairs
 * it with the exact lines expected, blanks included. The cases go through ComposeLabel, which
 * takes its lines from ComposeLines, so the buffers used for printing are tested as well.
 */
#include "core/jobs/label_text.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// Fields as stored: each value is cut or padded with blanks to its width.
LabelRecord Stored(std::string first, std::string last, std::string address1, std::string address2, std::string city,
                   std::string zip) {
  // The fields left unset here play no part in the four lines.
  LabelRecord record;
  record.Set(Field::kFirstName, first);
  record.Set(Field::kLastName, last);
  record.Set(Field::kAddress1, address1);
  record.Set(Field::kAddress2, address2);
  record.Set(Field::kCityState, city);
  record.Set(Field::kZip, zip);
  return record;
}

TEST(LabelTextTest, ComposesTheFourLines) {
  // Fills the first name's 27 bytes and leaves no room for a marker, so the line needs the extra
  // blank before the last name. With "*" as the 27th byte there are two blanks: one in place of
  // the marker and one as the gap.
  const std::string first27 = "ABCDEFGHIJKLMNOPQRSTUVWXYZA";
  // A city without a marker brings no blank of its own, so two blanks stand before the zip; "C*"
  // gives three.
  const std::string city31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE";
  // An address of blanks has no marker, so its whole width of 41 is printed and the line is not
  // treated as empty. Only a "*" in the first byte makes the lines below move up.
  const std::string blanks41(41, ' ');
  // The blanks at the ends of the expected lines matter: each replaces a "*", and an empty address
  // is a line of one blank, not of none.
  struct Case {
    const char* what;
    LabelRecord record;
    LabelText lines;
  } cases[] = {
      {"markers in both names and in every field",
       Stored("MARY*", "SMITH*", "12 OAK ST*", "APT 4*", "SPRINGFIELD IL*", "62704"),
       {"MARY SMITH ", "12 OAK ST ", "APT 4 ", "SPRINGFIELD IL   62704"}},
      {"a first name of 27 characters",
       Stored(first27, "SMITH*", "1 A ST*", "B*", "C*", "12345"),
       {first27 + " SMITH ", "1 A ST ", "B ", "C   12345"}},
      {"the marker as the 27th byte of the first name",
       Stored(first27.substr(0, 26) + "*", "SMITH*", "1 A ST*", "B*", "C*", "12345"),
       {first27.substr(0, 26) + "  SMITH ", "1 A ST ", "B ", "C   12345"}},
      {"a full last name and city",
       Stored("AL*", "ABCDEFGHIJKLM", "1 A ST*", "B*", city31, "1234 "),
       {"AL ABCDEFGHIJKLM", "1 A ST ", "B ", city31 + "  1234 "}},
      {"names left blank without a marker",
       Stored("", "", "1 A ST*", "B*", "C*", "12345"),
       {std::string(27, ' ') + " " + std::string(13, ' '), "1 A ST ", "B ", "C   12345"}},
      {"address 2 empty keeps its place",
       Stored("AL*", "LEE*", "1 A ST*", "*", "C*", "12345"),
       {"AL LEE ", "1 A ST ", " ", "C   12345"}},
      {"address 1 empty",
       Stored("AL*", "LEE*", "*", "PO BOX 9*", "C*", "12345"),
       {"AL LEE ", "PO BOX 9 ", "C   12345", " "}},
      {"both addresses empty", Stored("AL*", "LEE*", "*", "*", "C*", "12345"), {"AL LEE ", "C   12345", " ", " "}},
      {"blank addresses without a marker keep their place",
       Stored("AL*", "LEE*", "", "", "C*", "12345"),
       {"AL LEE ", blanks41, blanks41, "C   12345"}},
      {"a blank address 1 without a marker above an empty address 2",
       Stored("AL*", "LEE*", "", "*", "C*", "12345"),
       {"AL LEE ", blanks41, " ", "C   12345"}},
  };
  // The case's description is printed on a failure, as the lines alone would not tell which rule
  // broke.
  for (const Case& c : cases) EXPECT_EQ(ComposeLabel(c.record), c.lines) << c.what;
}

}  // namespace
}  // namespace labels
