/*
 * Checks the standardize command by the exact text it prints and the exact bytes it leaves. The
 * first test previews and then applies on the same list, the second covers accents, ampersands and
 * foreign addresses, and the last makes drive operations fail in turn. Lists are written as
 * B:LAB.006, and the expected content is the original records with only the changed ones replaced.
 */
#include "lablist/list_standardize.h"

#include <gtest/gtest.h>

#include "core/files/record_counter.h"
#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/fault_sweep.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeOutside;
using testing::MakeRecord;
using testing::TestPlatform;
using testing::WriteLabelList;

// One record for each outcome: three lines that change, lines already standard, a form that does
// not fit, and a deleted record whose "Avenue" would be shortened if it were looked at.
std::vector<LabelRecord> Records() {
  return {
      MakeRecord({.last = "SMITH",
                  .address1 = "123 North Main Street",
                  .address2 = "Apartment 4",
                  .city_state = "Springfield, Illinois",
                  .zip = "62704"}),
      MakeRecord({.last = "JONES", .address1 = "12 ELM ST", .city_state = "HARTFORD CT", .zip = "06103"}),
      // a full field whose standard form ("# 4") is one character longer
      MakeRecord({.last = "LONG", .address1 = "1234567890 WOLFESCHLEGELSTEINHAUSEN RD #4"}),
      MakeRecord({.last = "GONE", .address1 = "9 Oak Avenue", .status = kDeleted}),
  };
}

TEST(ListStandardizeTest, ShowsTheLinesThatDifferThenAppliesThoseThatFit) {
  TestPlatform test;
  FakeOutside outside;
  std::vector<LabelRecord> records = Records();
  WriteLabelList(test.drives, "006", records);
  std::string before = test.drives.ReadAll("B:LAB.006");

  // The name is given without a drive, yet the report says B:LAB.006, since drive B is assumed.
  ASSERT_EQ(RunLablist(test.drives, outside, {"standardize", "LAB.006"}), 0) << outside.err;
  // Record 1 gives three lines and record 3 one, hence 4. The address of record 3 fills its 41
  // characters, and the blank after "#" makes 42. Records 2 and 4 do not appear.
  EXPECT_EQ(outside.out,
            "00001  address 1  \"123 North Main Street\" -> \"123 N MAIN ST\"\n"
            "00001  address 2  \"Apartment 4\" -> \"APT 4\"\n"
            "00001  city state  \"Springfield, Illinois\" -> \"SPRINGFIELD IL\"\n"
            "00003  address 1  \"1234567890 WOLFESCHLEGELSTEINHAUSEN RD #4\" -> \"1234567890 "
            "WOLFESCHLEGELSTEINHAUSEN RD # 4\" (42 characters, the field holds 41: left as it is)\n"
            "B:LAB.006: 4 lines differ from their standard form, 1 of them left as they are\n");
  // Without --apply the list keeps every byte.
  EXPECT_EQ(test.drives.ReadAll("B:LAB.006"), before);

  // The fake gathers the output of successive runs, so it is emptied before the next one.
  outside.out.clear();
  ASSERT_EQ(RunLablist(test.drives, outside, {"standardize", "--apply", "LAB.006"}), 0) << outside.err;
  std::vector<LabelRecord> expected = records;
  // Only record 1 differs afterwards; record 3 must keep its "#4".
  expected[0] = MakeRecord({.last = "SMITH",
                            .address1 = "123 N MAIN ST",
                            .address2 = "APT 4",
                            .city_state = "SPRINGFIELD IL",
                            .zip = "62704"});
  EXPECT_EQ(test.drives.ReadAll("B:LAB.006"), testing::Bytes(expected));
  EXPECT_EQ(test.drives.ReadAll("B:LAB006.BAK"), before);
  // Four records make the next number 5, and standardizing adds none, so the counter and its
  // backup agree.
  EXPECT_EQ(test.drives.ReadAll("B:006.BAK"), EncodeCounterRecord(5));
  EXPECT_EQ(test.drives.ReadAll("B:006"), EncodeCounterRecord(5));
  // Three of the four differing lines fit and were written.
  EXPECT_NE(outside.out.find("B:LAB.006: wrote the standard form of 3 lines\n"), std::string::npos) << outside.out;

  // A lock held through another handle stands for a second program; the run that applies must then
  // end with 55, the status for a file in use.
  std::unique_ptr<File> held = test.drives.Open("B:LAB.006", OpenMode::kRandomAccess);
  ASSERT_TRUE(held->TryLock());
  EXPECT_EQ(RunLablist(test.drives, outside, {"standardize", "--apply", "LAB.006"}), 55);
}

// Bytes of code page 437 from UTF-8, as a record holds them.
std::string Pc(std::string_view utf8) { return testing::Cp437Bytes(utf8); }

// Capitals are made within code page 437: ü becomes Ü, while ß has no capital there and stays, as
// in "KÖNIGSTRAßE". The last two records have a country as their city line and no zip, so "Street"
// and "Ouest" remain as typed.
TEST(ListStandardizeTest, KeepsAccentedCapitalsAndAmpersandsAndLeavesAddressesAbroad) {
  TestPlatform test;
  FakeOutside outside;
  std::vector<LabelRecord> records = {
      MakeRecord({.last = Pc("MÜLLER"),
                  .address1 = Pc("Müller Söhne GmbH"),
                  .address2 = Pc("12 Königstraße Road"),
                  .city_state = "New Ulm, Minnesota",
                  .zip = "56073"}),
      MakeRecord({.last = "CHEN", .address1 = "Chen & Associates, LLP", .city_state = "BOSTON MA", .zip = "02108"}),
      MakeRecord({.last = "HOLMES",
                  .address1 = "221B Baker Street",
                  .address2 = "London NW1 6XE",
                  .city_state = "UNITED KINGDOM"}),
      MakeRecord({.last = Pc("BÉRANGER"),
                  .address1 = "1200 rue Sainte-Catherine Ouest",
                  .address2 = Pc("Montréal QC H3G 1A1"),
                  .city_state = "CANADA"}),
  };
  WriteLabelList(test.drives, "006", records);
  ASSERT_EQ(RunLablist(test.drives, outside, {"standardize", "--apply", "LAB.006"}), 0) << outside.err;
  // With --apply the backup's line follows the report, so the text is cut where that line begins.
  EXPECT_EQ(outside.out.substr(0, outside.out.find("B:LAB.006: copied")),
            "00001  address 1  \"Müller Söhne GmbH\" -> \"MÜLLER SÖHNE GMBH\"\n"
            "00001  address 2  \"12 Königstraße Road\" -> \"12 KÖNIGSTRAßE RD\"\n"
            "00001  city state  \"New Ulm, Minnesota\" -> \"NEW ULM MN\"\n"
            "00002  address 1  \"Chen & Associates, LLP\" -> \"CHEN & ASSOCIATES LLP\"\n"
            "B:LAB.006: 4 lines differ from their standard form; 2 addresses abroad, with a country line, left "
            "as written\n");
  std::vector<LabelRecord> expected = records;
  expected[0] = MakeRecord({.last = Pc("MÜLLER"),
                            .address1 = Pc("MÜLLER SÖHNE GMBH"),
                            .address2 = Pc("12 KÖNIGSTRAßE RD"),
                            .city_state = "NEW ULM MN",
                            .zip = "56073"});
  expected[1] =
      MakeRecord({.last = "CHEN", .address1 = "CHEN & ASSOCIATES LLP", .city_state = "BOSTON MA", .zip = "02108"});
  EXPECT_EQ(test.drives.ReadAll("B:LAB.006"), testing::Bytes(expected));

  // A second run must find nothing left to change, which shows that the stored forms are their own
  // standard. The foreign addresses are still counted.
  outside.out.clear();
  ASSERT_EQ(RunLablist(test.drives, outside, {"standardize", "LAB.006"}), 0) << outside.err;
  EXPECT_EQ(outside.out,
            "B:LAB.006: 0 lines differ from their standard form; 2 addresses abroad, with a country line, left as "
            "written\n");
}

// Uses the list of the first test, so that there is something to write and the run goes as far as
// the backup and the replacement.
TEST(ListStandardizeTest, EveryFailedOperationLeavesTheListWholeOrUnchanged) {
  auto prepare = [](TestPlatform& test) { WriteLabelList(test.drives, "006", Records()); };
  auto run = [](TestPlatform& test) {
    FakeOutside outside;
    // The second value is apply; without it the run would only read.
    StandardizeList(test.drives, outside, {"B:LAB.006", true});
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run);
  // A run that stopped after reading would have few operations to fail, so a low count means that
  // the writing steps were not covered.
  EXPECT_GT(result.operations, 6);
}

}  // namespace
}  // namespace labels
