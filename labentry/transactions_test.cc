#include "labentry/transactions.h"

#include <gtest/gtest.h>

#include "labentry/labentry_fixture.h"

namespace labels {
namespace {

using testing::LabentryTest;
using testing::MakeRecord;
using testing::Times;

const LabelRecord kSmith = MakeRecord({.last = "SMITH",
                                       .first = "MARY",
                                       .address1 = "1 MAIN ST",
                                       .address2 = "APT 2",
                                       .city_state = "SPRINGFIELD IL",
                                       .zip = "62701",
                                       .area_code = "217",
                                       .phone = "5550100"});
const LabelRecord kJones = MakeRecord({.last = "JONES",
                                       .first = "BOB",
                                       .address1 = "9 ELM RD",
                                       .city_state = "DOVER DE",
                                       .zip = "19901",
                                       .area_code = "302",
                                       .phone = "5550199"});

std::string FormRows(const testing::TestPlatform& t) {
  std::string rows;
  for (int row = 5; row <= 11; ++row) rows += t.console.screen().RowText(row) + "\n";
  return rows;
}

TEST_F(LabentryTest, FetchShowsTheRecordAndItsStatus) {
  LabelRecord deleted = kJones;
  deleted.set_status(kDeleted);
  WriteList({kSmith, deleted});
  Keys("F1<Enter>");
  Then([&] {
    EXPECT_EQ(Cols(4, 19, 22), "   1");
    EXPECT_EQ(Cols(6, 20, 32), "SMITH*       ");
    EXPECT_EQ(Cols(6, 34, 60), "MARY*" + std::string(22, ' '));
    EXPECT_EQ(Cols(7, 20, 60), "1 MAIN ST*" + std::string(31, ' '));
    EXPECT_EQ(Cols(9, 20, 50), "SPRINGFIELD IL*" + std::string(16, ' '));
    EXPECT_EQ(Cols(9, 68, 72), "62701");
    EXPECT_EQ(Cols(11, 20, 30), "217 5550100");
    EXPECT_EQ(Cols(13, 37, 43), "ACTIVE ");
  });
  Keys("F2<Enter>");
  Then([&] {
    EXPECT_EQ(Cols(6, 20, 32), "JONES*       ");
    EXPECT_EQ(Cols(13, 37, 43), "DELETED");
  });
  Run("X");
}

TEST_F(LabentryTest, FetchOfANumberNotInTheListIsInvalid) {
  struct Case {
    int records;
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {2, "0<Enter>", "   0"},   {2, "-1<Enter>", "  -1"}, {2, "2.6<Enter>", "   3"},
      {2, "0.4<Enter>", "   0"}, {2, "3<Enter>", "   3"},  {0, "1<Enter>", "   1"},
      {2, "<Enter>", "   0"},    {2, "-0.6", "  -1"},      {2, "ABC<Enter>", "   0"},
  };
  for (const Case& c : cases) {  // one run of labentry each, on the same platform
    SCOPED_TRACE(c.keys);
    std::vector<LabelRecord> records = {kSmith, kJones};
    records.resize(static_cast<size_t>(c.records));
    t.drives.WriteAll(kList, testing::Bytes(records));
    t.drives.WriteAll(kCounter, EncodeCounterRecord(static_cast<int16_t>(c.records + 1)));
    std::string form;
    // A valid Fetch first, so the form has something to keep.
    if (c.records > 0) Keys("F1<Enter>");
    Then([&] { form = FormRows(t); });
    Keys("F");
    Keys(c.keys);
    Then([&] {
      EXPECT_EQ(Cols(4, 19, 22), c.shown);
      EXPECT_EQ(Cols(13, 37, 43), "INVALID");
      EXPECT_EQ(FormRows(t), form);
    });
    // With the flag off, C and D do nothing.
    Keys("C");
    Then([&] { EXPECT_EQ(Cols(13, 37, 43), "INVALID"); });
    Keys("DX");
    Run("");
    EXPECT_EQ(List(), testing::Bytes(records));
  }
}

TEST_F(LabentryTest, TypedRecordNumber) {
  std::vector<LabelRecord> records;
  for (int i = 1; i <= 12; ++i) records.push_back(MakeRecord({.last = "NAME" + std::to_string(i)}));
  WriteList(records);
  struct Case {
    const char* keys;
    const char* last_name;
  };
  const Case cases[] = {
      {"12<Enter>", "NAME12*"},  {"0012", "NAME12*"},               // the fourth key ends the typing
      {"7A12", "NAME7* "},       {"<Up>5<F10><Enter>", "NAME5* "},  // extended keys are not typed
      {"1.5<Enter>", "NAME2* "},                                    // halves round up
  };
  for (const Case& c : cases) {
    Keys(std::string("F") + c.keys);
    Then([&] { EXPECT_EQ(Cols(6, 20, 26), c.last_name) << c.keys; });
  }
  // A letter the code page lacks is typed as its transliteration, each byte a character:
  // 1, oe and 2 are four, which end the typing; one with none beeps and types nothing.
  Keys("F1");
  t.console.script_.push_back(Lacking(U'\u0153'));
  Keys("2");
  Then([&] { EXPECT_EQ(Cols(6, 20, 26), "NAME1* "); });
  Keys("F");
  t.console.script_.push_back(Lacking(U'\u0416'));
  Keys("3<Enter>");
  Then([&] {
    EXPECT_EQ(Cols(6, 20, 26), "NAME3* ");
    EXPECT_EQ(t.console.beeps_, 1);
  });
  // The number shows as it is typed.
  Keys("F1");
  Then([&] { EXPECT_EQ(Cols(4, 19, 22), "   1"); });
  Keys("<F2>");
  Then([&] {
    EXPECT_EQ(t.console.screen().At(25, 20).fg, kBrightWhite);
    EXPECT_EQ(t.console.CursorRow(), 4);
    EXPECT_EQ(t.console.CursorColumn(), 19);
    EXPECT_EQ(t.console.screen().CursorStart(), 7);
    EXPECT_EQ(t.console.screen().CursorEnd(), 0);
  });
  Keys("1<Enter>");
  Then([&] { EXPECT_EQ(Cols(6, 20, 26), "NAME11*"); });
  Run("X");
}

TEST_F(LabentryTest, DeleteChangesOnlyTheStatusByteAndChangeRevivesTheRecord) {
  WriteList({kSmith, kJones});
  const std::string before = List();
  Keys("F2<Enter>D");
  Then([&] {
    std::string after = List();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      if (i == kRecordLength) {
        EXPECT_EQ(after[i], 'D');
      } else {
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
      }
    }
    EXPECT_EQ(Cols(13, 37, 43), "DELETED");
    EXPECT_EQ(Cols(4, 77, 80), "    ");  // a Delete is not a counted transaction
  });
  Keys("D");  // again, without a new Fetch
  Then([&] { EXPECT_EQ(Record(2)[0], 'D'); });
  Keys("F2<Enter>");
  Then([&] { EXPECT_EQ(Cols(13, 37, 43), "DELETED"); });
  Keys("C" + Times(6, "<Tab>"));
  Then([&] {
    EXPECT_EQ(Record(2), kJones.bytes());
    EXPECT_EQ(Cols(13, 37, 43), "CHANGED");
    EXPECT_EQ(Cols(4, 77, 80), "   1");
    EXPECT_EQ(Cols(23, 77, 80), "   2");
  });
  // The Change switched the flag off: C and D wait for a new Fetch.
  Keys("D");
  Then([&] { EXPECT_EQ(Record(2)[0], ' '); });
  Keys("F2<Enter>");
  Then([&] { EXPECT_EQ(Cols(13, 37, 43), "ACTIVE "); });
  Run("X");
  EXPECT_EQ(List(), before);
  EXPECT_EQ(CounterValue(), 3);
}

TEST_F(LabentryTest, ChangeEditsTheFetchedRecord) {
  WriteList({kSmith, kJones});
  Run("F1<Enter>CSMYTHE<Enter><Tab>" + Times(4, "<Tab>") + "X");
  LabelRecord changed = kSmith;
  changed.SetText(Field::kLastName, "SMYTHE");
  EXPECT_EQ(Record(1), changed.bytes());  // without CAPTURE PHONE# the phone stays as fetched
  EXPECT_EQ(Record(2), kJones.bytes());
  EXPECT_EQ(CounterValue(), 3);
}

TEST_F(LabentryTest, AddAfterAFetchCarriesTheCellsOver) {
  WriteList({kSmith});
  Keys("F1<Enter>A");
  Then([&] {
    EXPECT_EQ(Cols(4, 19, 22), "   2");
    EXPECT_EQ(Cols(6, 20, 60), std::string(41, ' '));
    EXPECT_EQ(Cols(11, 20, 30), std::string(11, ' '));
    EXPECT_EQ(Cols(13, 37, 43), "       ");
    EXPECT_EQ(t.console.CursorRow(), 6);
    EXPECT_EQ(t.console.CursorColumn(), 20);
    EXPECT_EQ(t.console.screen().CursorStart(), 7);
  });
  Keys("BROWN<Enter>" + Times(5, "<Tab>"));
  Then([&] {
    LabelRecord expected = kSmith;
    expected.SetText(Field::kLastName, "BROWN");
    expected.Set(Field::kAreaCode, "   ");  // CAPTURE PHONE# off: the phone is blanked
    expected.Set(Field::kPhoneNumber, "       ");
    EXPECT_EQ(Record(2), expected.bytes());
    EXPECT_EQ(Cols(7, 20, 29), "1 MAIN ST*");
    EXPECT_EQ(Cols(23, 77, 80), "   2");
    EXPECT_EQ(Cols(4, 77, 80), "   1");
    EXPECT_EQ(Cols(13, 37, 43), "ADDED  ");
  });
  // After an Add, C and D do nothing until a new Fetch.
  Keys("CD");
  // With SAME ADD1, SAME ADD2, SAME CITY STATE ZIP and CAPTURE PHONE# on, only the names
  // and the phone number are asked for.
  Run("<F1><F2><F3><F4>AGREEN<Enter>AL<Enter>5551234X");
  LabelRecord third = kSmith;
  third.SetText(Field::kLastName, "GREEN");
  third.SetText(Field::kFirstName, "AL");
  third.Set(Field::kAreaCode, "   ");
  third.Set(Field::kPhoneNumber, "5551234");
  EXPECT_EQ(Record(3), third.bytes());
  EXPECT_EQ(Record(1), kSmith.bytes());
  EXPECT_EQ(Record(2).substr(0, 6), " BROWN");
  EXPECT_EQ(CounterValue(), 4);
  EXPECT_EQ(Cols(4, 77, 80), "   2");
}

TEST_F(LabentryTest, OddBytesInRecordsPassThroughUnchanged) {
  std::string odd(kRecordLength, ' ');
  for (size_t i = 1; i < kRecordLength; ++i) odd[i] = static_cast<char>(i % 2 ? i % 32 : 128 + i % 128);
  odd[1] = 'A';
  WriteList({LabelRecord(odd)});
  Keys("F1<Enter>");
  Then([&] {
    EXPECT_EQ(t.console.screen().At(6, 21).ch, static_cast<uint8_t>(odd[2]));
    EXPECT_EQ(t.console.screen().At(9, 68).ch, static_cast<uint8_t>(odd[164]));
  });
  // A Change that edits nothing writes the record back as it was, now active.
  Run("C" + Times(6, "<Tab>") + "X");
  std::string expected = odd;
  expected[0] = ' ';
  // The closing redisplay blanks what follows an end marker: these bytes hold none.
  ASSERT_EQ(std::string(odd).find('*'), std::string::npos);
  EXPECT_EQ(Record(1), expected);
}

}  // namespace
}  // namespace labels
