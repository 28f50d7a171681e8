/*
 * Runs the field entry on scripted keys and compares the cells and the screen boxes it leaves. A
 * test seeds the cells of a rig as an earlier record would, feeds it a key script and looks at the
 * result. The tables cover the editing keys and the skipping of fields; the single tests cover
 * unset cells, the redisplay, the Up arrow, toggles flipped in mid-field and transliterated
 * letters.
 */
#include "labentry/field_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "testing/fakes.h"
#include "testing/key_script.h"

namespace labels {
namespace {

using testing::FakeClock;
using testing::FakeConsole;
using testing::Times;

// Marks an unset cell in expected text, so that it can be told from a blank.
constexpr char kUnset = '~';

using testing::CountingConsole;
// The parts share one console, and keys holds references to the clock and the toggles, so a toggle
// flipped by a key is seen by the entry. The cells start unset, as in a new run.
struct EntryRig {
  EntryRig() {
    // FieldEntry sets no colours itself, so the rig starts with the yellow on black that the
    // redisplay test expects.
    console.SetColours(kYellow, kBlack);
    console.Locate(6, 20);
  }

  // Sets the field's cells from text (kUnset leaves a cell unset); the rest stay as they are.
  void Seed(int step, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != kUnset) cells.At(step, static_cast<int>(i) + 1) = static_cast<uint8_t>(text[i]);
    }
  }
  // The field's cells as text, kUnset for an unset cell.
  std::string Cells(int step) const {
    std::string text;
    for (int p = 1; p <= EntryFieldAt(step).width; ++p) {
      const FieldCell& cell = cells.At(step, p);
      text += cell ? static_cast<char>(*cell) : kUnset;
    }
    return text;
  }
  // The field's box on the screen.
  std::string Box(int step) const {
    const EntryField& entry = EntryFieldAt(step);
    return console.screen().RowText(entry.row).substr(static_cast<size_t>(entry.column - 1),
                                                      static_cast<size_t>(entry.width));
  }
  void Toggle(labels::Toggle toggle) { toggles.Flip(console, toggle); }
  void Run(std::string_view keys) {
    console.Keys(keys);
    FieldEntry(console, this->keys, toggles, cells).Run();
  }

  CountingConsole console;
  FakeClock clock;
  EntryToggles toggles;
  KeyWait keys{console, clock, toggles};
  FieldCells cells;
};

// Blanks up to the field's width, which is how ClosingRedisplay leaves a text field after its
// marker.
std::string Padded(std::string_view text, int step) {
  std::string padded(text);
  padded.resize(static_cast<size_t>(EntryFieldAt(step).width), ' ');
  return padded;
}

// Cells of every field before the entry, as a previous record left them.
void SeedPrevious(EntryRig& rig) {
  rig.Seed(kLastNameStep, Padded("SMITH*", kLastNameStep));
  rig.Seed(kFirstNameStep, Padded("MARY*", kFirstNameStep));
  // JUNK after the marker is there to show that the redisplay blanks it.
  rig.Seed(kAddress1Step, Padded("1 MAIN ST*JUNK", kAddress1Step));
  rig.Seed(kAddress2Step, Padded("APT 2*", kAddress2Step));
  rig.Seed(kCityStateStep, Padded("SPRINGFIELD IL*", kCityStateStep));
  rig.Seed(kZipStep, "62701");
  rig.Seed(kAreaCodeStep, "217");
  rig.Seed(kPhoneStep, "5550100");
}

struct EditCase {
  const char* name;
  const char* keys;
  std::map<int, std::string> cells;  // expected cells of some fields, unpadded text fields padded with blanks
  bool seed_previous = true;
  bool capture_phone = false;
};

TEST(FieldEntryTest, EditorRules) {
  const EditCase cases[] = {
      {"enter in the first cell", "<Enter><Tab><Tab><Tab><Tab><Tab>", {{kLastNameStep, "*"}}},
      {"thirteen letters end the field",
       "ABCDEFGHIJKLMN<Enter><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "ABCDEFGHIJKLM"}, {kFirstNameStep, "N*"}}},
      {"typing over MARY then tab", "<Tab>JO<Tab><Tab><Tab><Tab><Tab>", {{kFirstNameStep, "JORY*"}}},
      {"tab at once keeps the text, normalised",
       "<Tab><Tab><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "SMITH*"}, {kAddress1Step, "1 MAIN ST*"}, {kZipStep, "62701"}}},
      {"left in the first cell, then A", "<Left>AB<Enter><Tab><Tab><Tab><Tab><Tab>", {{kLastNameStep, "B*"}}},
      {"a second left only steps back onto the field",
       "<Left><Left>AB<Enter><Tab><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "AB*"}}},
      {"left and right move over cells",
       "JO<Left>E<Right>Y<Enter><Tab><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "JEIY*"}}},
      {"right past the last cell, the Enter is discarded",
       "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Enter>X<Enter>"
       "<Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "SMITH*"}, {kFirstNameStep, "X*"}}},
      {"up in the last name is ignored", "<Up>A<Enter><Tab><Tab><Tab><Tab><Tab>", {{kLastNameStep, "A*"}}},
      {"up in the first name goes back to the last name",
       "<Tab>JO<Up>B<Enter><Tab><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "B*"}, {kFirstNameStep, "JORY*"}}},
      {"K M H are plain letters", "KMH<Enter><Tab><Tab><Tab><Tab><Tab>", {{kLastNameStep, "KMH*"}}},
      {"control and unknown extended keys are ignored",
       "A<BS><Esc><Down><Home><End><Del><F10><x30>B<Enter>"
       "<Tab><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "AB*"}}},
      {"a typed marker ends the text at the redisplay",
       "AB*CD<Tab><Tab><Tab><Tab><Tab><Tab>",
       {{kLastNameStep, "AB*"}}},
      {"enter, backspace and escape do nothing in the code fields",
       "<Tab><Tab><Tab><Tab><Tab><Enter><BS><Esc>12345<Enter>9<Tab><Esc><Enter>1234567",
       {{kZipStep, "12345"}, {kAreaCodeStep, "917"}, {kPhoneStep, "1234567"}},
       true,
       true},
      {"left in the first cell of the area code",
       "<Tab><Tab><Tab><Tab><Tab><Tab><Left>AB<Tab><Tab>",
       {{kAreaCodeStep, "B17"}, {kPhoneStep, "5550100"}},
       true,
       true},
      {"the code fields end by right past the end",
       "<Tab><Tab><Tab><Tab><Tab><Right><Right><Right><Right><Right>X",
       {{kZipStep, "62701"}}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntryRig rig;
    if (c.seed_previous) SeedPrevious(rig);
    if (c.capture_phone) rig.Toggle(Toggle::kCapturePhone);
    rig.Run(c.keys);
    // A leftover key means the entry ended sooner than the script expects.
    EXPECT_TRUE(rig.console.script_.empty()) << "keys left over: " << rig.console.script_.size();
    for (const auto& [step, text] : c.cells) {
      std::string expected = EntryFieldAt(step).text ? Padded(text, step) : text;
      EXPECT_EQ(rig.Cells(step), expected) << "step " << step;
    }
  }
}

TEST(FieldEntryTest, FirstAddOfARunLeavesPassedCellsUnset) {
  EntryRig rig;
  // Two Rights pass cells 1 and 2 without setting them; A, B and the marker go into 3 to 5, and
  // the redisplay sets 6 to 13 to blanks.
  rig.Run("<Right><Right>AB<Enter><Tab><Tab><Tab><Tab><Tab>");
  EXPECT_EQ(rig.Cells(kLastNameStep), "~~AB*        ");
  // With no marker in the first name there is nothing to blank after, so all 27 cells stay unset.
  EXPECT_EQ(rig.Cells(kFirstNameStep), std::string(27, kUnset));
  // Unset cells are drawn as nothing, so the text moves to the start of the box.
  EXPECT_EQ(rig.Box(kLastNameStep), "AB*          ");
}

TEST(FieldEntryTest, ClosingRedisplayShowsTheNormalisedCells) {
  EntryRig rig;
  SeedPrevious(rig);
  // JONES covers SMITH and leaves the old marker in cell 6, so Tab is enough to end the text
  // there.
  rig.Run("JONES<Tab>" + Times(5, "<Tab>"));
  EXPECT_EQ(rig.Box(kLastNameStep), "JONES*       ");
  EXPECT_EQ(rig.Box(kFirstNameStep), Padded("MARY*", kFirstNameStep));
  EXPECT_EQ(rig.Box(kAddress1Step), Padded("1 MAIN ST*", kAddress1Step));
  EXPECT_EQ(rig.Box(kZipStep), "62701");
  EXPECT_EQ(rig.Box(kPhoneStep), "       ");  // not visited without CAPTURE PHONE#
  EXPECT_EQ(rig.console.screen().At(6, 20).fg, kYellow);
  EXPECT_EQ(rig.console.screen().At(6, 20).bg, kBlack);
}

struct SkipCase {
  const char* name;
  std::vector<Toggle> toggles;
  const char* keys;  // X marks each field that is edited
  std::vector<int> edited;
};

TEST(FieldEntryTest, TogglesSkipFields) {
  // SAME CITY STATE ZIP covers the area code as well, but not the phone number, so with CAPTURE
  // PHONE# on the phone number is still edited.
  const SkipCase cases[] = {
      {"none",
       {},
       "X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kAddress1Step, kAddress2Step, kCityStateStep, kZipStep}},
      {"same add1",
       {Toggle::kSameAdd1},
       "X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kAddress2Step, kCityStateStep, kZipStep}},
      {"same add2",
       {Toggle::kSameAdd2},
       "X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kAddress1Step, kCityStateStep, kZipStep}},
      {"same city state zip",
       {Toggle::kSameCityStateZip},
       "X<Tab>X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kAddress1Step, kAddress2Step}},
      {"capture phone",
       {Toggle::kCapturePhone},
       "X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kAddress1Step, kAddress2Step, kCityStateStep, kZipStep, kAreaCodeStep,
        kPhoneStep}},
      {"same city state zip and capture phone",
       {Toggle::kSameCityStateZip, Toggle::kCapturePhone},
       "X<Tab>X<Tab>X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kAddress1Step, kAddress2Step, kPhoneStep}},
      {"all four",
       {Toggle::kSameAdd1, Toggle::kSameAdd2, Toggle::kSameCityStateZip, Toggle::kCapturePhone},
       "X<Tab>X<Tab>X<Tab>",
       {kLastNameStep, kFirstNameStep, kPhoneStep}},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    EntryRig rig;
    SeedPrevious(rig);
    EntryRig untouched;
    SeedPrevious(untouched);
    for (Toggle toggle : c.toggles) rig.Toggle(toggle);
    rig.Run(c.keys);
    EXPECT_TRUE(rig.console.script_.empty());
    for (int step = 0; step < kEntryFieldCount; ++step) {
      bool edited = std::find(c.edited.begin(), c.edited.end(), step) != c.edited.end();
      // No seeded field begins with X, so an X in the first cell proves the field was edited.
      EXPECT_EQ(rig.Cells(step)[0] == 'X', edited) << "step " << step;
      if (!edited) {
        // A skipped field still gets its closing redisplay; a field left out is not drawn.
        bool left_out = step >= kAreaCodeStep && !rig.toggles.on(Toggle::kCapturePhone);
        std::string shown =
            left_out ? std::string(static_cast<size_t>(EntryFieldAt(step).width), ' ') : rig.Cells(step);
        EXPECT_EQ(rig.Box(step), shown) << "step " << step;
      }
    }
  }
}

TEST(FieldEntryTest, UpArrowRepeatsTheSkipCheck) {
  {
    SCOPED_TRACE("up in address 2 with same add1 on comes back to address 2");
    EntryRig rig;
    SeedPrevious(rig);
    rig.Toggle(Toggle::kSameAdd1);
    // X goes into cell 1 of address 2. Up returns to address 1, which is skipped and redrawn, so
    // address 2 is edited anew from cell 1: Y replaces X, Enter marks cell 2, and the two Tabs end
    // city and zip.
    rig.Run("<Tab><Tab>X<Up>Y<Enter><Tab><Tab>");
    EXPECT_TRUE(rig.console.script_.empty());
    EXPECT_EQ(rig.Cells(kAddress2Step), Padded("Y*", kAddress2Step));
    EXPECT_EQ(rig.Box(kAddress1Step), Padded("1 MAIN ST*", kAddress1Step));
  }
  {
    SCOPED_TRACE("up in the phone number with same city state zip on comes back to it");
    EntryRig rig;
    SeedPrevious(rig);
    rig.Toggle(Toggle::kSameCityStateZip);
    rig.Toggle(Toggle::kCapturePhone);
    // Four Tabs end the fields before the city; city, zip and area code are skipped. 12 makes
    // 5550100 into 1250100, Up comes back to cell 1 by way of the area code, and 9 makes it
    // 9250100.
    rig.Run("<Tab><Tab><Tab><Tab>12<Up>9<Tab>");
    EXPECT_TRUE(rig.console.script_.empty());
    EXPECT_EQ(rig.Cells(kPhoneStep), "9250100");
    EXPECT_EQ(rig.Box(kAreaCodeStep), "217");
  }
  {
    SCOPED_TRACE("capture phone# switched off in the phone number, then up, ends the entry");
    EntryRig rig;
    SeedPrevious(rig);
    rig.Toggle(Toggle::kCapturePhone);
    // Up leads to the area code, where Run finds CAPTURE PHONE# off and returns. The 12 already
    // typed stays in the cells.
    rig.Run(Times(7, "<Tab>") + "12<F4><Up>");
    EXPECT_TRUE(rig.console.script_.empty());
    EXPECT_EQ(rig.Cells(kPhoneStep), "1250100");
    EXPECT_FALSE(rig.toggles.on(Toggle::kCapturePhone));
  }
}

TEST(FieldEntryTest, ToggleDuringAFieldActsOnLaterSteps) {
  EntryRig rig;
  SeedPrevious(rig);
  // F1 is taken by the key wait, so B still follows A in cell 2. Four Tabs are enough for first
  // name, address 2, city and zip.
  rig.Run("A<F1>B<Enter><Tab><Tab><Tab><Tab>");  // address 1 is then skipped
  EXPECT_TRUE(rig.console.script_.empty());
  EXPECT_EQ(rig.console.beeps_, 1);
  EXPECT_EQ(rig.Cells(kLastNameStep), Padded("AB*", kLastNameStep));
  EXPECT_EQ(rig.Box(kLastNameStep), Padded("AB*", kLastNameStep));
}

}  // namespace
}  // namespace labels

namespace labels {
namespace {

// A letter the code page lacks goes in as its transliteration, and row 24 says so; a
// character with none rings the bell and leaves the cell as it was.
TEST(FieldEntryTest, LettersTheCodePageLacksAreTypedAsTheirTransliteration) {
  EntryRig rig;
  auto type = [&](std::string_view keys) { rig.console.Keys(keys); };
  type("S");
  rig.console.script_.push_back(Lacking(U'\u00F8'));
  type("REN");
  // This one has no transliteration: it rings the bell and p stays at 6, so the next letter goes
  // into cells 6 and 7.
  rig.console.script_.push_back(Lacking(U'\u0416'));
  rig.console.script_.push_back(Lacking(U'\u0153'));
  std::string note;
  int cursor_column = 0;
  // Note and cursor are caught before Enter, since reading that key clears row 24.
  rig.console.Then([&] {
    note = rig.console.Row(24);
    cursor_column = rig.console.CursorColumn();
  });
  rig.console.Keys("<Enter>");
  const EntryField& field = EntryFieldAt(kLastNameStep);
  // Edit is called without Run here, so the test itself must put the cursor on the first cell.
  rig.console.Locate(field.row, field.column);
  EXPECT_EQ(FieldEntry(rig.console, rig.keys, rig.toggles, rig.cells).Edit(kLastNameStep), FieldEnd::kDone);
  EXPECT_EQ(rig.Cells(kLastNameStep).substr(0, 8), "SoRENoe*");
  EXPECT_EQ(rig.console.beeps_, 1);
  EXPECT_EQ(note, "U+0153 IS NOT IN THE PC CHARACTER SET: STORED AS oe");
  // S, o, R, E, N, o and e fill seven cells, which leaves the cursor on the eighth.
  EXPECT_EQ(cursor_column, field.column + 7);
  // The next key takes the note off row 24, which is the error report's.
  EXPECT_EQ(rig.console.Row(24), "");
}

}  // namespace
}  // namespace labels
