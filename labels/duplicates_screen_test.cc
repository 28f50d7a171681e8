/*
 * Checks the report parser on fixed text, then drives the whole screen with scripted keys against
 * a fake host that answers with prepared runs. The fixture writes a list of five records whose
 * numbers and last names match kReport. The Then blocks look at the screen between keys, and the
 * commands the host was given are compared at the end.
 */
#include "labels/duplicates_screen.h"

#include <gtest/gtest.h>

#include "labels/print_jobs_fixture.h"
#include "testing/label_list.h"

namespace labels {
namespace {

using testing::FakeMenuHost;
using testing::TestPlatform;
using Argv = std::vector<std::string>;

constexpr char kReport[] =
    "00001  SMITH, ANN  1 MAIN ST  SPRINGFIELD IL  62704\n"
    "00003  SMITH, ANN  1 MAIN STREET  SPRINGFIELD IL  62704\n"
    "\n"
    "00002  JONES, BOB  2 ELM ST  BRISTOL CT  06010\n"
    "00004  JONES, BOB  2 ELM STREET  BRISTOL CT  06010\n"
    "00005  JONES, B  2 Elm St  BRISTOL CT  06010\n";

TEST(DuplicatesScreenTest, ReadsTheGroupsOfTheReport) {
  EXPECT_EQ(DuplicateGroupsOf(kReport), (std::vector<std::vector<int64_t>>{{1, 3}, {2, 4, 5}}));
  EXPECT_EQ(DuplicateGroupsOf("B:LAB.001: copied to B:LAB001.BAK\n"), (std::vector<std::vector<int64_t>>{}));
}

class DuplicatesScreenFixture : public ::testing::Test {
 protected:
  DuplicatesScreenFixture() {
    std::vector<LabelRecord> records;
    for (const char* last : {"SMITH", "JONES", "SMITH", "JONES", "JONES"})
      records.push_back(testing::MakeRecord({.last = last}));
    testing::WriteLabelList(t.drives, "001", records);
    t.drives.WriteAll("B:LAB.000", "");
    // Both runs end with status 1, so the screen must take the groups from the report without
    // asking for a 0.
    host.runs_ = {{1, kReport}, {1, "B:LAB.001: marked 2 records deleted: 4, 1\n"}};
  }

  TestPlatform t;
  FakeMenuHost host;
};

TEST_F(DuplicatesScreenFixture, TheMarksChosenBecomeTheRecordsKeptAndTheLastKeptOfAGroupStays) {
  // The first b picks LAB.001, and Enter alone asks for the same person twice.
  t.console.Keys("b<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(3), "GROUP 1 OF 2 IN B:LAB.001");
    EXPECT_EQ(t.console.Row(14).substr(0, 32), "KEEP                      DELETE");
    EXPECT_EQ(t.console.Row(25), "lablist duplicates B:LAB.001");
  });
  // The first kept record of group 1 cannot go while it is the only one; then B kept, A not.
  t.console.Keys("ab").Then([&] { EXPECT_EQ(t.console.beeps_, 1); });
  // Group 1 already keeps record 3, so a can now drop record 1; in group 2, b keeps record 4
  // beside record 2. That leaves 1 and 5 to delete.
  t.console.Keys("a<Enter>b<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(23), "DELETE 2 RECORDS Y OR N?");
    EXPECT_EQ(t.console.Row(3), "RECORDS TO MARK DELETED, AFTER A BACKUP OF THE LIST: 1, 5");
  });
  t.console.Keys("y<Enter> ");
  ShowDuplicatesScreen(t.platform, host);
  EXPECT_EQ(host.argvs_,
            (std::vector<Argv>{{"lablist", "duplicates", "B:LAB.001"},
                               {"lablist", "duplicates", "B:LAB.001", "--delete", "--keep-records", "3,2,4"}}));
}

TEST_F(DuplicatesScreenFixture, HouseholdsAreShownWithoutMarksAndNeverDeleted) {
  t.console.Keys("bh<Enter>").Then([&] {
    EXPECT_EQ(t.console.Row(3), "HOUSEHOLD 1 OF 2 IN B:LAB.001");
    EXPECT_EQ(t.console.Row(14), "");
    EXPECT_EQ(t.console.Row(25), "lablist duplicates B:LAB.001 --households");
  });
  // With marks off the a only beeps, and the two Enters pass the two groups.
  t.console.Keys("a<Enter><Enter>");
  ShowDuplicatesScreen(t.platform, host);
  EXPECT_EQ(t.console.beeps_, 1);
  EXPECT_EQ(host.argvs_, (std::vector<Argv>{{"lablist", "duplicates", "B:LAB.001", "--households"}}));
}

}  // namespace
}  // namespace labels
