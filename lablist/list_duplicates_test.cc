/*
 * Runs the duplicates command end to end against a 40-record list on fake drives and checks its
 * printed report, its exit status and the bytes it leaves behind. SetUp writes Fixture as
 * B:LAB.007 before each test of the class, Run passes command-line arguments to RunLablist, and
 * outside_ catches the output. The tests that delete build the expected file from a fresh Fixture
 * with some statuses changed, so a stray change to another record fails them too. Record numbers
 * in the expectations are positions in Fixture: a record inserted in the middle shifts those after
 * it, and the counter value 41 follows from the count.
 */
#include "lablist/list_duplicates.h"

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

// 40 records: 8 duplicates (25-32) of records 1-8 written in other Publication 28 forms, 3
// households (9 and 33; 10 and 34; 11, 35 and 36), 4 near misses that must stay alone (37
// and 38 on a duplicate's street at another number, 39 and 40 a duplicate's name and
// address in another zip), a deleted copy of record 1 and fillers.
std::vector<LabelRecord> Fixture() {
  // The city is the same for every record, so only the zip tells apart two towns that share a
  // street address.
  auto r = [](const char* last, const char* first, const char* a1, const char* a2, const char* zip) {
    return MakeRecord({.last = last, .first = first, .address1 = a1, .address2 = a2, .city_state = "TOWN", .zip = zip});
  };
  std::vector<LabelRecord> records = {
      r("DOE", "JANE", "123 North Main Street Apt 4", "", "62704"),  // 1
      r("ROE", "RICHARD", "77 Oak Avenue", "", "19901"),
      r("BLACK", "TOM", "500 Elm St NW", "", "20001"),
      r("WHITE", "ALICE", "9 Harbor Ct", "Suite 200", "06103"),
      r("SMYTHE", "JOHN", "45 Lake Shore Drive", "", "60611"),  // 5
      r("M\x9aLLER", "J\x9aRGEN", "8 Mill Road", "", "78701"),
      r("KING", "BEN", "P.O. Box 123", "", "83702"),
      r("O'NEIL", "PAT", "12 Park Avenue South", "", "10016"),
      r("SMITH", "JOHN", "200 Pine Street", "", "97301"),
      r("GARCIA", "ANA", "31 Birch Lane", "", "85201"),  // 10
      r("CHEN", "WEI", "4 Cedar Ct Apt 2", "", "89501"),
      r("ADAMS", "AMY", "1 First St", "", "11111"),
      r("BAKER", "BOB", "2 Second St", "", "22222"),
      r("CLARK", "CAL", "3 Third St", "", "33333"),
      r("DAVIS", "DOT", "", "", "44444"),  // 15: no address
      r("DAVIS", "DOT", "", "", "44444"),  // nor here: not compared
      r("EVANS", "EVE", "6 Sixth Ave", "", "66666"),
      r("FOX", "FAY", "7 Seventh Ave", "", "77777"),
      r("GRAY", "GUS", "8 Eighth Ave", "", "88888"),
      r("HILL", "HAL", "9 Ninth Ave", "", "99999"),  // 20
      r("IVES", "IDA", "10 Tenth Ave", "", "10101"),
      r("JAMES", "JO", "11 Eleventh Ave", "", "11011"),
      r("KANE", "KAY", "12 Twelfth Ave", "", "12012"),
      r("DOE", "JANE", "123 N Main St #4", "", "62704"),  // deleted below
      r("DOE", "JANE", "123 N MAIN ST #4", "", "62704"),  // 25
      r("ROE", "RICHARD", "77 OAK AVE.", "", "19901"),
      r("BLACK", "TOM", "500 Elm Street Northwest", "", "20001"),
      r("WHITE", "ALICE", "9 HARBOR COURT STE 200", "", "06103"),
      r("SMYTHE", "J.", "45 Lake Shore Dr", "", "60611"),
      r("MULLER", "JURGEN", "8 MILL RD", "", "78701"),  // 30
      r("KING", "BEN", "PO BOX 123", "", "83702"),
      r("ONEIL", "PAT", "12 PARK AVE S", "", "10016"),
      r("SMITH", "MARY", "200 PINE ST", "", "97301"),
      r("LOPEZ", "LUIS", "31 Birch Ln", "", "85201"),
      r("CHEN", "LI", "4 CEDAR CT # 2", "", "89501"),  // 35
      r("CHEN", "MEI", "4 Cedar Court", "Apartment 2", "89501"),
      r("PARK", "SUE", "125 N Main St Apt 4", "", "62704"),
      r("ROE", "RICHARD", "79 Oak Ave", "", "19901"),
      r("DOE", "JANE", "123 N Main St Apt 4", "", "62701"),
      r("KING", "BEN", "PO Box 123", "", "83703"),  // 40
  };
  // Index 23 is record 24. Left active, it would be expected in the first group beside 1 and 25,
  // so its absence there shows that deleted records are passed over.
  records[23].set_status(kDeleted);
  return records;
}

// Reads a report back into record numbers, one inner vector for each block of lines between blank
// lines: "00001 ...", "00025 ...", blank, "00002 ..." gives {{1, 25}, {2}}. Every line must end in
// a newline and every line with text must begin with a number, as std::stoi throws otherwise; so
// it suits the plain report, not the messages of --delete. Empty output gives one empty group, not
// none.
std::vector<std::vector<int>> Groups(const std::string& out) {
  std::vector<std::vector<int>> groups(1);
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    if (line.empty()) {
      groups.emplace_back();
    } else {
      // The number fills the first five columns, padded with zeros; std::stoi reads base 10 by
      // default, so "00025" is 25 and not octal.
      groups.back().push_back(std::stoi(line.substr(0, 5)));
    }
    at = end + 1;
  }
  return groups;
}

class ListDuplicatesTest : public ::testing::Test {
 protected:
  // Writes through WriteLabelList, which the tests rely on to leave the counter file B:007 beside
  // the list.
  void SetUp() override { WriteLabelList(test_.drives, "007", Fixture()); }
  int Run(const std::vector<std::string>& args) { return RunLablist(test_.drives, outside_, args); }

  TestPlatform test_;
  FakeOutside outside_;
};

// Exit status 1 means that duplicates were found; the delete test below gets 0 once none are left.
// The pairs cover a spelled-out direction, unit words, an initial for a first name (5 and 29), an
// accent dropped (6 and 30) and an apostrophe dropped (8 and 32).
TEST_F(ListDuplicatesTest, GroupsTheSamePersonAtTheSameAddress) {
  ASSERT_EQ(Run({"duplicates", "B:LAB.007"}), 1) << outside_.err;
  EXPECT_EQ(Groups(outside_.out),
            (std::vector<std::vector<int>>{{1, 25}, {2, 26}, {3, 27}, {4, 28}, {5, 29}, {6, 30}, {7, 31}, {8, 32}}));
  // The first blank line ends the first group, so this compares that group whole. Each record is
  // shown as it was typed, not in the form it was compared in, and an empty second address line
  // leaves no gap.
  EXPECT_EQ(outside_.out.substr(0, outside_.out.find("\n\n")),
            "00001  DOE, JANE  123 North Main Street Apt 4  TOWN  62704\n"
            "00025  DOE, JANE  123 N MAIN ST #4  TOWN  62704");
  // Byte 9A of the record is Ü in code page 437, and the report gives it as UTF-8.
  EXPECT_NE(outside_.out.find("00006  MÜLLER, JÜRGEN  8 Mill Road  TOWN  78701\n"), std::string::npos);
  EXPECT_NE(outside_.out.find("00004  WHITE, ALICE  9 Harbor Ct  Suite 200  TOWN  06103\n"), std::string::npos);
}

// The name no longer counts, so the eight pairs stay and three groups of different first or last
// names join them. Record 36 has its unit on the second address line and still falls in with 11
// and 35. Records 15 and 16 agree in name and zip but have no address, so they form no household.
TEST_F(ListDuplicatesTest, HouseholdsAreEveryoneAtTheAddress) {
  ASSERT_EQ(Run({"duplicates", "--households", "B:LAB.007"}), 1);
  EXPECT_EQ(
      Groups(outside_.out),
      (std::vector<std::vector<int>>{
          {1, 25}, {2, 26}, {3, 27}, {4, 28}, {5, 29}, {6, 30}, {7, 31}, {8, 32}, {9, 33}, {10, 34}, {11, 35, 36}}));
}

// By default the lowest record number of a group survives, and --quiet leaves standard output
// empty although the status is still 1.
TEST_F(ListDuplicatesTest, DeleteKeepsOneOfEachGroupAfterABackup) {
  std::string before = test_.drives.ReadAll("B:LAB.007");
  ASSERT_EQ(Run({"duplicates", "--delete", "--quiet", "B:LAB.007"}), 1);
  EXPECT_EQ(outside_.out, "");
  std::vector<LabelRecord> expected = Fixture();
  // Record numbers start at 1 and the vector at 0, hence n - 1.
  for (int n : {25, 26, 27, 28, 29, 30, 31, 32}) expected[n - 1].set_status(kDeleted);
  EXPECT_EQ(test_.drives.ReadAll("B:LAB.007"), testing::Bytes(expected));
  EXPECT_EQ(test_.drives.ReadAll("B:LAB007.BAK"), before);
  // The counter holds the next record number, 40 + 1. Deleting only marks records, so the count
  // and the counter stay the same, and the backup of the counter equals the counter itself.
  EXPECT_EQ(test_.drives.ReadAll("B:007.BAK"), EncodeCounterRecord(41));
  EXPECT_EQ(test_.drives.ReadAll("B:007"), EncodeCounterRecord(41));
  // Nothing is left to find, and a second run changes nothing.
  ASSERT_EQ(Run({"duplicates", "--delete", "B:LAB.007"}), 0);
  EXPECT_EQ(outside_.out, "");
  EXPECT_EQ(test_.drives.ReadAll("B:LAB.007"), testing::Bytes(expected));
}

// Here the lower number of each pair is marked instead, so 25 to 32 survive.
TEST_F(ListDuplicatesTest, KeepLastKeepsTheNewest) {
  ASSERT_EQ(Run({"duplicates", "--delete", "--keep", "last", "B:LAB.007"}), 1);
  std::vector<LabelRecord> expected = Fixture();
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) expected[n - 1].set_status(kDeleted);
  EXPECT_EQ(test_.drives.ReadAll("B:LAB.007"), testing::Bytes(expected));
  EXPECT_NE(outside_.out.find("B:LAB.007: copied to B:LAB007.BAK and B:007.BAK\n"
                              "B:LAB.007: marked 8 records deleted: 1, 2, 3, 4, 5, 6, 7, 8\n"),
            std::string::npos)
      << outside_.out;
}

// Record 40 belongs to no group, so naming it is accepted and changes nothing. Of the eight pairs,
// one loses nothing and seven lose one record each, which makes the 7 in the message.
TEST_F(ListDuplicatesTest, KeepRecordsKeepsThoseNamedAndTheFirstOfAGroupNamingNone) {
  // Group {1, 25} keeps both, {2, 26} its second, {3, 27} and the rest their first.
  ASSERT_EQ(Run({"duplicates", "--delete", "--keep-records", "1,25,26,40", "B:LAB.007"}), 1);
  std::vector<LabelRecord> expected = Fixture();
  for (int n : {2, 27, 28, 29, 30, 31, 32}) expected[n - 1].set_status(kDeleted);
  EXPECT_EQ(test_.drives.ReadAll("B:LAB.007"), testing::Bytes(expected));
  EXPECT_NE(outside_.out.find("marked 7 records deleted: 2, 27, 28, 29, 30, 31, 32\n"), std::string::npos)
      << outside_.out;
}

// A wrong combination or value of options exits with 2, a list locked by someone else with 55. The
// list is compared once at the end, so that check covers all the runs before it.
TEST_F(ListDuplicatesTest, RefusalsChangeNothing) {
  std::string before = test_.drives.ReadAll("B:LAB.007");
  EXPECT_EQ(Run({"duplicates", "--delete", "--households", "B:LAB.007"}), 2);
  EXPECT_NE(outside_.err.find("--delete goes without --households"), std::string::npos) << outside_.err;
  EXPECT_EQ(Run({"duplicates", "--delete", "--keep", "newest", "B:LAB.007"}), 2);
  EXPECT_EQ(Run({"duplicates", "--keep", "last", "B:LAB.007"}), 2);
  // In turn: no number at all, an empty item, a wrong separator, no digits, and a number of six
  // digits.
  for (const char* records : {"", "1,,2", "1;2", "x", "123456"})
    EXPECT_EQ(Run({"duplicates", "--delete", "--keep-records", records, "B:LAB.007"}), 2) << records;
  EXPECT_EQ(Run({"duplicates", "--keep-records", "1", "B:LAB.007"}), 2);
  EXPECT_EQ(Run({"duplicates", "--delete", "--keep", "last", "--keep-records", "1", "B:LAB.007"}), 2);
  // Stands in for another program that has the list open and locked; the handle must live until
  // the run below is over.
  std::unique_ptr<File> held = test_.drives.Open("B:LAB.007", OpenMode::kRandomAccess);
  ASSERT_TRUE(held->TryLock());
  EXPECT_EQ(Run({"duplicates", "--delete", "B:LAB.007"}), 55);
  EXPECT_EQ(test_.drives.ReadAll("B:LAB.007"), before);
  // No backup may appear either, not even from the run that met the lock.
  EXPECT_FALSE(test_.drives.Exists("B:LAB007.BAK"));
}

// Calls FindDuplicates directly, with remove set as --delete would set it, on a newly prepared
// platform.
TEST(ListDuplicatesFaultsTest, EveryFailedOperationLeavesTheListWholeOrUnchanged) {
  auto prepare = [](TestPlatform& test) { WriteLabelList(test.drives, "007", Fixture()); };
  auto run = [](TestPlatform& test) {
    FakeOutside outside;
    FindDuplicates(test.drives, outside, {.list = "B:LAB.007", .remove = true});
  };
  testing::SweepResult result = testing::SweepFaults(prepare, run);
  // Guards against an empty sweep: if the run stopped early, before it backed up and replaced the
  // list, there would be few operations to fail and the sweep would prove little.
  EXPECT_GT(result.operations, 6);
}

}  // namespace
}  // namespace labels
