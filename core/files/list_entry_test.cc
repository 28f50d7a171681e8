/*
 * Pins down how StoreEntry turns an entry's texts into record bytes and how ExportText turns them
 * back. The tests build an entry, store it, then compare the field's bytes, the problems and the
 * notes. Bytes and exported text are checked apart, because export hides the end marker and the
 * trailing blanks. Several messages are compared whole, so a change of wording or of note order
 * shows up here. StoreEntry adds to the vectors it is given, so what an earlier call left there
 * still counts.
 */
#include "core/files/list_entry.h"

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
      {Field::kLastName, "AB*C", nullptr, "\"*\" would end the text", 5},
      {Field::kFirstName, "JO\tE", nullptr, "control character U+0009", 5},
      {Field::kFirstName, "王", nullptr, "U+738B", 3},
      {Field::kLastName, "Жуков", nullptr, "the character U+0416 (Ж) has no code page 437 form", 3},
      {Field::kFirstName, "AB\xff", nullptr, "byte FF is not UTF-8", 5},
      {Field::kAddress1, "\u263A", nullptr, "no code page 437 form", 3},  // a glyph of a control byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // New vectors for each case, so that the size check below counts this case alone.
    std::vector<Problem> problems, notes;
    LabelRecord record = StoreEntry(EntryWith(c.field, c.text), {}, problems, notes);
    if (c.stored) {
      // The message is streamed only when the check fails, and problems then has an element to
      // read.
      EXPECT_TRUE(problems.empty()) << problems[0].message;
      EXPECT_EQ(record.Get(c.field), c.stored);
    } else {
      // ASSERT, because the checks after it read problems[0]; a failure ends the whole test, later
      // cases included.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
      EXPECT_EQ(problems[0].line, 7);
      EXPECT_EQ(problems[0].column, c.column);
    }
  }
}

TEST(ListEntryTest, UntouchedFieldsAreWhatAnEmptyFormStores) {
  std::vector<Problem> problems, notes;
  LabelRecord record = StoreEntry(ListEntry{}, {}, problems, notes);
  // The blank in front is the active status. Each text field is "*" and blanks, 13, 27, 41, 41 and
  // 31 bytes wide, and the last 15 are zip, area code and phone: 1 + 153 + 15 = 169.
  EXPECT_EQ(record.bytes(), " *            *" + std::string(26, ' ') + "*" + std::string(40, ' ') + "*" +
                                std::string(40, ' ') + "*" + std::string(30, ' ') + std::string(15, ' '));
}

// A value too long is kept as well as it can be, with a note naming the whole value and what
// was stored; counted; refused when strict.
TEST(ListEntryTest, ValuesTooLongAreShortenedOrMovedOnAndSaid) {
  ListEntry entry;
  entry.line = 4;
  entry[Field::kLastName].text = "Kierkegaard-Hansen";
  entry[Field::kFirstName].text = "Dubois-Lefèvre Marie-Christine Anne";
  // Up to "4500" the text is 38 characters and " Floor" would make it 44, over the 41 of the
  // field, so the break falls before "Floor".
  entry[Field::kAddress1].text = "1200 Avenue of the Américas Suite 4500 Floor 45";
  entry[Field::kCityState].text = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";
  entry[Field::kZip].text = "123456";
  std::vector<Problem> problems, notes;
  int64_t shortened = 0;
  LabelRecord record = StoreEntry(entry, {}, problems, notes, &shortened);
  EXPECT_TRUE(problems.empty());
  // Cut at the hyphen: 11 letters, which leaves room for the marker and one blank in the 13 bytes.
  EXPECT_EQ(record.Get(Field::kLastName), "Kierkegaard* ");
  EXPECT_EQ(ExportText(record, Field::kFirstName), "Dubois-Lefèvre Marie");
  EXPECT_EQ(ExportText(record, Field::kAddress1), "1200 Avenue of the Américas Suite 4500");
  EXPECT_EQ(ExportText(record, Field::kAddress2), "Floor 45");
  // One long word has no place to break, so it is cut at the full 31 characters and no marker
  // fits.
  EXPECT_EQ(ExportText(record, Field::kCityState), "Llanfairpwllgwyngyllgogerychwyr");
  // A code is left out whole, since a shortened zip would be a different zip.
  EXPECT_EQ(record.Get(Field::kZip), "     ");
  // Last name, first name, city state and zip; address 1 lost nothing by going on into address 2,
  // so it is not counted.
  EXPECT_EQ(shortened, 4);
  std::vector<std::string> messages;
  for (const Problem& note : notes) messages.push_back(note.message);
  // Compared in order: the address note comes first, ahead of the last name, and the others follow
  // in column order.
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "address 1: \"1200 Avenue of the Américas Suite 4500 Floor 45\" is 47 characters long; the field "
                "holds 41: stored \"1200 Avenue of the Américas Suite 4500\" and \"Floor 45\" on address 2",
                "last name: \"Kierkegaard-Hansen\" is 18 characters long; the field holds 13; stored \"Kierkegaard\"",
                "first name: \"Dubois-Lefèvre Marie-Christine Anne\" is 35 characters long; the field holds 27; "
                "stored \"Dubois-Lefèvre Marie\"",
                "city state: \"Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch\" is 58 characters long; "
                "the field holds 31; stored \"Llanfairpwllgwyngyllgogerychwyr\"",
                "zip: \"123456\" is 6 characters long; the field holds 5; left out",
            }));

  problems.clear();
  // Strict moves nothing on to address 2, so address 1 is refused as well and the four values
  // become five problems.
  StoreEntry(entry, {.strict = true}, problems, notes);
  EXPECT_EQ(problems.size(), 5u);
  EXPECT_EQ(problems[0].message, "last name: \"Kierkegaard-Hansen\" is 18 characters long; the field holds 13");

  // The width counts stored bytes, after the transliteration: 12 letters and "oe" are 14.
  problems.clear();
  // The notes of both calls above are still there and would upset the count and the index below.
  notes.clear();
  record = StoreEntry(EntryWith(Field::kLastName, "ABCDEFGHIJKLœ"), {}, problems, notes);
  // The cut falls between the two letters that stand for "œ", and the 13 bytes left fill the
  // field, so there is no marker.
  EXPECT_EQ(record.Get(Field::kLastName), "ABCDEFGHIJKLo");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].message,
            "last name: \"ABCDEFGHIJKLœ\" is 14 characters long; the field holds 13; stored \"ABCDEFGHIJKLo\"");
}

// Letters the code page lacks: stored as their transliteration with a note, refused when strict;
// a character with no form refused, or left out with a note when asked.
TEST(ListEntryTest, LettersTheCodePageLacksAreTransliteratedOrLeftOutAndSaid) {
  struct Case {
    const char* text;
    StoreRules rules;
    const char* stored;  // the last name's bytes, or nullptr when refused
    // The whole note when stored, a part of the problem when refused; nullptr leaves the wording
    // unchecked.
    const char* message;
  } cases[] = {
      {"Søren",
       {},
       "Soren*       ",
       "last name: \"Søren\" has letters code page 437 lacks: U+00F8 (ø); stored as \"Soren\""},
      {"Wałęsa",
       {},
       "Walesa*      ",
       "last name: \"Wałęsa\" has letters code page 437 lacks: U+0142 (ł), U+0119 (ę); stored as \"Walesa\""},
      {"Cœur", {}, "Coeur*       ", nullptr},
      {"Søren", {.strict = true}, nullptr, "last name: \"Søren\" has letters code page 437 lacks: U+00F8 (ø)"},
      {"Ab Жуков", {.drop_unknown = true}, "Ab *         ", nullptr},
      {"Ab Жуков", {.drop_unknown = true, .strict = true}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Problem> problems, notes;
    LabelRecord record = StoreEntry(EntryWith(Field::kLastName, c.text), c.rules, problems, notes);
    if (c.stored) {
      EXPECT_TRUE(problems.empty());
      // In "Ab *" the blank before the dropped word stays, as blanks typed before the marker do.
      EXPECT_EQ(record.Get(Field::kLastName), c.stored);
      // One note for the value, however many characters it is about: "Wałęsa" has two, "Жуков"
      // loses five.
      ASSERT_EQ(notes.size(), 1u);
      if (c.message) {
        EXPECT_EQ(notes[0].message, c.message);
      }
      EXPECT_EQ(notes[0].line, 7);
    } else {
      ASSERT_EQ(problems.size(), 1u);
      if (c.message) {
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
      }
    }
  }
}

TEST(ListEntryTest, StatusIsActiveOrDeleted) {
  std::vector<Problem> problems, notes;
  EXPECT_EQ(StoreEntry(EntryWith(Field::kStatus, "D"), {}, problems, notes).status(), kDeleted);
  EXPECT_EQ(StoreEntry(EntryWith(Field::kStatus, ""), {}, problems, notes).status(), kActive);
  // Both calls above share these vectors, so this covers the two of them, and the count of 1 below
  // belongs to "gone" alone.
  EXPECT_TRUE(problems.empty());
  StoreEntry(EntryWith(Field::kStatus, "gone"), {}, problems, notes);
  EXPECT_EQ(problems.size(), 1u);
}

TEST(ListEntryTest, ExportTakesOffMarkersAndBlanksAndShowsEveryByte) {
  LabelRecord record;
  record.SetText(Field::kLastName, "SMITH  ");
  record.Set(Field::kFirstName, "ANN    ");  // left by Tab: no marker
  // Byte 01 is shown as ☺ on export, although StoreEntry refuses that character: export must show
  // whatever a record holds.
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
    // "*" would end the text at once, so it cannot come back.
    if (byte == '*') continue;
    LabelRecord typed;
    // The "X" keeps byte 32 from being a trailing blank, which export would take off.
    typed.SetText(Field::kAddress1, std::string(1, static_cast<char>(byte)) + "X");
    std::vector<Problem> problems, notes;
    ListEntry entry = EntryWith(Field::kAddress1, ExportText(typed, Field::kAddress1));
    EXPECT_EQ(StoreEntry(entry, {}, problems, notes).Get(Field::kAddress1), typed.Get(Field::kAddress1)) << byte;
  }
}

}  // namespace
}  // namespace labels
