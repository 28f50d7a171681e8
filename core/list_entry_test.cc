/*
 * Tests the way of a value into a record and back out. Single-field entries are stored with a
 * known line and column, so both the bytes and the place of a refusal can be compared exactly. The
 * last test joins the two directions: what is exported must store as the same bytes.
 */
#include "core/list_entry.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

ListEntry EntryWith(Field field, std::string text) {
  ListEntry entry;
  entry.line = 7;
  entry[field] = {std::move(text), 7, 3, true};
  return entry;
}

// Each value stored as the form stores it typed, or refused with the character's place.
TEST(ListEntryTest, ValuesAreStoredAsTypedOrRefused) {
  // Exactly one of stored and problem is set in a case, and it selects the checks below. The
  // column matters only for refusals: "AB*C" fails at character 2 and so at column 5, while a
  // value that is too long is reported at its start, column 3.
  struct Case {
    Field field;
    const char* text;
    const char* stored;   // the field's bytes, when stored
    const char* problem;  // part of the problem, when refused
    int column;
  } cases[] = {
      {Field::kLastName, "SMITH", "SMITH*       ", nullptr, 0},
      {Field::kLastName, "", "*            ", nullptr, 0},
      {Field::kLastName, "ABCDEFGHIJKLM", "ABCDEFGHIJKLM", nullptr, 0},
      {Field::kLastName, " LEAD  ", " LEAD  *     ", nullptr, 0},
      {Field::kLastName, "M\u00dcLLER", "M\x9aLLER*      ", nullptr, 0},
      {Field::kCityState, "ZÜRICH ½",
       "Z\x9aRICH \xab*"
       "                      ",
       nullptr, 0},
      {Field::kZip, "627", "627  ", nullptr, 0},
      {Field::kZip, "", "     ", nullptr, 0},
      {Field::kZip, "1*3", "1*3  ", nullptr, 0},  // code fields have no marker
      {Field::kPhoneNumber, "5550143", "5550143", nullptr, 0},
      {Field::kLastName, "ABCDEFGHIJKLMN", nullptr, "14 characters long; the field holds 13", 3},
      {Field::kLastName, "AB*C", nullptr, "\"*\" would end the text", 5},
      {Field::kFirstName, "JO\tE", nullptr, "control character U+0009", 5},
      {Field::kFirstName, "王", nullptr, "U+738B", 3},
      {Field::kFirstName, "AB\xff", nullptr, "byte FF is not UTF-8", 5},
      {Field::kAddress1, "\u263A", nullptr, "no code page 437 form", 3},  // a glyph of a control byte
      {Field::kZip, "627041", nullptr, "6 characters long; the field holds 5", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Problem> problems, notes;
    LabelRecord record = StoreEntry(EntryWith(c.field, c.text), false, problems, notes);
    if (c.stored) {
      EXPECT_TRUE(problems.empty()) << problems[0].message;
      EXPECT_EQ(record.Get(c.field), c.stored);
    } else {
      // An assertion rather than an expectation, since the lines below index problems[0]. If it
      // fails, the cases after this one do not run.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
      EXPECT_EQ(problems[0].line, 7);
      EXPECT_EQ(problems[0].column, c.column);
    }
  }
}

TEST(ListEntryTest, UntouchedFieldsAreWhatAnEmptyFormStores) {
  std::vector<Problem> problems, notes;
  LabelRecord record = StoreEntry(ListEntry{}, false, problems, notes);
  // The whole record of 169 bytes: a blank status, five text fields that hold a marker followed by
  // blanks (13, 27, 41, 41 and 31 bytes), then 15 blanks for area code, phone number and zip.
  EXPECT_EQ(record.bytes(), " *            *" + std::string(26, ' ') + "*" + std::string(40, ' ') + "*" +
                                std::string(40, ' ') + "*" + std::string(30, ' ') + std::string(15, ' '));
}

TEST(ListEntryTest, TruncateCutsAndSaysWhich) {
  std::vector<Problem> problems, notes;
  LabelRecord record = StoreEntry(EntryWith(Field::kLastName, "WOLFESCHLEGELSTEIN"), true, problems, notes);
  EXPECT_TRUE(problems.empty());
  // The 13 letters kept fill the field, so no marker follows them.
  EXPECT_EQ(record.Get(Field::kLastName), "WOLFESCHLEGEL");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].message,
            "last name: \"WOLFESCHLEGELSTEIN\" is 18 characters long; the field holds 13, cut to \"WOLFESCHLEGEL\"");
}

TEST(ListEntryTest, StatusIsActiveOrDeleted) {
  std::vector<Problem> problems, notes;
  EXPECT_EQ(StoreEntry(EntryWith(Field::kStatus, "D"), false, problems, notes).status(), kDeleted);
  EXPECT_EQ(StoreEntry(EntryWith(Field::kStatus, ""), false, problems, notes).status(), kActive);
  // Checked before the bad status is stored, because all the calls in this test add to the same
  // list.
  EXPECT_TRUE(problems.empty());
  StoreEntry(EntryWith(Field::kStatus, "gone"), false, problems, notes);
  EXPECT_EQ(problems.size(), 1u);
}

TEST(ListEntryTest, ExportTakesOffMarkersAndBlanksAndShowsEveryByte) {
  LabelRecord record;
  record.SetText(Field::kLastName, "SMITH  ");
  record.Set(Field::kFirstName, "ANN    ");  // left by Tab: no marker
  // Byte 1 is put in directly, since StoreEntry would refuse its glyph; the export still has to
  // show it.
  record.SetText(Field::kCityState, "M\x9aNCHEN \xe1\x01");
  record.Set(Field::kZip, "8 1  ");
  record.set_status('D');
  EXPECT_EQ(ExportText(record, Field::kLastName), "SMITH");
  EXPECT_EQ(ExportText(record, Field::kFirstName), "ANN");
  EXPECT_EQ(ExportText(record, Field::kCityState), "MÜNCHEN ß☺");
  EXPECT_EQ(ExportText(record, Field::kZip), "8 1");
  EXPECT_EQ(ExportText(record, Field::kStatus), "D");
  EXPECT_EQ(ExportText(record, Field::kAddress1), "");

  // Every byte a key can type comes back as itself.
  for (int byte = 32; byte < 256; ++byte) {
    // The marker cannot be part of a text field's content: the export would end at it.
    if (byte == '*') continue;
    LabelRecord typed;
    // The X keeps the byte under test from being last, where a blank (byte 32) would be trimmed by
    // the export and not come back.
    typed.SetText(Field::kAddress1, std::string(1, static_cast<char>(byte)) + "X");
    std::vector<Problem> problems, notes;
    ListEntry entry = EntryWith(Field::kAddress1, ExportText(typed, Field::kAddress1));
    EXPECT_EQ(StoreEntry(entry, false, problems, notes).Get(Field::kAddress1), typed.Get(Field::kAddress1)) << byte;
  }
}

}  // namespace
}  // namespace labels
