// The address block of a record and of the label labprint prints of it are the same block.
#include "labpdf/address_block.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// The six fields of a record as plain text, without end markers. A case that gives {} for it has
// six empty strings, which is how the case with nothing at all is made.
struct Texts {
  std::string first, last, address1, address2, city_state, zip;
};

// Stored as the entry form stores them: each text field with its end marker.
LabelRecord Stored(const Texts& texts) {
  LabelRecord record;
  record.SetText(Field::kFirstName, texts.first);
  record.SetText(Field::kLastName, texts.last);
  record.SetText(Field::kAddress1, texts.address1);
  record.SetText(Field::kAddress2, texts.address2);
  record.SetText(Field::kCityState, texts.city_state);
  // The zip goes in by Set, not SetText, so it gets no end marker: "12A" is stored with blanks
  // after it, and all five places of "62704" are digits.
  record.Set(Field::kZip, texts.zip);
  return record;
}

// The first two members are the same for each label built here, so only the four lines can make
// one case differ from another.
PrintedLabel Printed(std::array<std::string, 4> lines) { return {"ABC", "7", std::move(lines)}; }

// Both builders are held to the same written-out lines and zip rather than to each other, so an
// error common to the two still fails.
TEST(AddressBlockTest, RecordAndPrintedLabelGiveTheSameBlock) {
  struct Case {
    const char* what;
    Texts texts;
    // The trailing blanks and the three blanks before the zip are part of the input: "SPRINGFIELD
    // IL   62704" has to come out with two blanks, and a line of one blank has to vanish.
    std::array<std::string, 4> printed;  // the label's lines as labprint prints them
    std::vector<std::string> lines;
    std::string zip;
  } cases[] = {
      {"an empty address 2 is left out",
       {"JOHN", "SMITH", "12 MAIN ST", "", "SPRINGFIELD IL", "62704"},
       {"JOHN SMITH ", "12 MAIN ST ", " ", "SPRINGFIELD IL   62704"},
       {"JOHN SMITH", "12 MAIN ST", "SPRINGFIELD IL  62704"},
       "62704"},
      {"both addresses",
       {"MARY ANN", "JONES", "4 OAK AVE", "APT 2", "RIVERSIDE CA", "92501"},
       {"MARY ANN JONES ", "4 OAK AVE ", "APT 2 ", "RIVERSIDE CA   92501"},
       {"MARY ANN JONES", "4 OAK AVE", "APT 2", "RIVERSIDE CA  92501"},
       "92501"},
      {"address 1 empty: address 2 moved up",
       {"AMY", "LOWELL", "", "PO BOX 9", "BOSTON MA", "02108"},
       {"AMY LOWELL ", "PO BOX 9 ", "BOSTON MA   02108", " "},
       {"AMY LOWELL", "PO BOX 9", "BOSTON MA  02108"},
       "02108"},
      {"no address, no first name, no zip",
       {"", "BROWN", "", "", "TROY NY", ""},
       {" BROWN ", "TROY NY        ", " ", " "},
       {"BROWN", "TROY NY"},
       ""},
      {"a zip that is not five digits is kept on the line, not as the zip",
       {"PAT", "NOZIP", "1 STATE ST", "", "ALBANY NY", "12A"},
       {"PAT NOZIP ", "1 STATE ST ", " ", "ALBANY NY   12A  "},
       {"PAT NOZIP", "1 STATE ST", "ALBANY NY  12A"},
       ""},
      {"an address abroad: its lines as stored, its country last, no zip for a barcode",
       {"ERIKA", "MUSTERMANN", "MUSTERSTR 12", "10115 BERLIN", "GERMANY", ""},
       {"ERIKA MUSTERMANN ", "MUSTERSTR 12 ", "10115 BERLIN ", "GERMANY          "},
       {"ERIKA MUSTERMANN", "MUSTERSTR 12", "10115 BERLIN", "GERMANY"},
       ""},
      {"nothing at all", {}, {" ", " ", " ", "     "}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record and the label take different ways to one result. For AMY LOWELL the record skips
    // its empty address 1, while on the label the address has already moved up and the blank line
    // is the fourth, after the city state.
    AddressBlock from_record = AddressBlockOf(Stored(c.texts));
    AddressBlock from_label = AddressBlockOf(Printed(c.printed));
    EXPECT_EQ(from_record.lines, c.lines);
    EXPECT_EQ(from_label.lines, c.lines);
    EXPECT_EQ(from_record.zip, c.zip);
    EXPECT_EQ(from_label.zip, c.zip);
    EXPECT_TRUE(from_record.barcode.empty());
  }
}

TEST(AddressBlockTest, FieldsWithoutMarkersPaddingAndControlBytesAreTidied) {
  LabelRecord record;
  record.Set(Field::kLastName, "LEFT AS IS");  // no marker: padded with blanks
  // A first name of blanks counts as empty, so the name line is the last name alone with no blank
  // before it.
  record.Set(Field::kFirstName, "");           // blanks, no marker
  // The control byte counts as a blank and joins the blank after it into one run, and the two
  // blanks after the 5 shrink to one: "5 PINE RD".
  record.SetText(Field::kAddress1, "5  PINE\x1b RD");
  record.SetText(Field::kAddress2, "");
  // A hex escape takes in each hex digit that follows it. It ends here because R is not one; a
  // letter from A to F in its place would become part of the byte's value.
  record.SetText(Field::kCityState, "Z\x81RICH");  // code page 437: u with diaeresis
  record.Set(Field::kZip, "12201");
  AddressBlock block = AddressBlockOf(record);
  EXPECT_EQ(block.lines, (std::vector<std::string>{"LEFT AS IS", "5 PINE RD", "Z\u00fcRICH  12201"}));
  // The same block from a label whose name line starts with a long run of blanks and whose address
  // has doubled ones. The blank third line is left out, as the empty address 2 is above.
  EXPECT_EQ(
      AddressBlockOf(Printed({"                            LEFT AS IS   ", "5  PINE  RD ", " ", "Z\x81RICH   12201"}))
          .lines,
      block.lines);
}

// The bytes a report shows: blanks at the ends dropped, inner runs one blank, control bytes
// blanks, other bytes as they are; added after text already there, the two not joined.
TEST(AddressBlockTest, ShownBytesAreTidiedAndAddedAfterWhatIsThere) {
  // shown is the whole text after the call, with before still at its front.
  struct Case {
    std::string before, bytes, shown;
  };
  // The blank that ends "SMITH, " stays, since only the added bytes are tidied, and bytes that are
  // all blanks add nothing. The byte 0x81 stays a single byte here, where ShownText would give
  // UTF-8.
  for (const Case& c : std::vector<Case>{{"", "  5  PINE\x1b\x7f RD  ", "5 PINE RD"},
                                         {"", " \x01\t ", ""},
                                         {"", "Z\x81RICH", "Z\x81RICH"},
                                         {"SMITH, ", "  JOHN ", "SMITH, JOHN"},
                                         {"SMITH, ", "   ", "SMITH, "},
                                         {"A", "B  C", "AB C"}}) {
    std::string text = c.before;
    AppendShownBytes(text, c.bytes);
    EXPECT_EQ(text, c.shown) << c.bytes;
    // ShownBytes has no text to start from, so only the cases with an empty before apply to it.
    if (c.before.empty()) {
      EXPECT_EQ(ShownBytes(c.bytes), c.shown) << c.bytes;
    }
  }
}

TEST(AddressBlockTest, AlignmentLabelsAreKnown) {
  // The first two labels differ only in their second member and both are recognised. The third has
  // the same "1234" as the first but a name in its lines, so that number alone does not make an
  // alignment label.
  std::string marks(41, 'x');
  EXPECT_TRUE(IsAlignmentLabel({"ABC", "1234", {marks, marks, marks, marks}}));
  EXPECT_TRUE(IsAlignmentLabel({"ABC", "5678", {marks, marks, marks, marks}}));
  EXPECT_FALSE(IsAlignmentLabel({"ABC", "1234", {"JOHN SMITH", "", "", ""}}));
}

}  // namespace
}  // namespace labels
