/*
 * Drives lablist's export and import commands against test drives and an in-memory outside. The
 * first test writes a list, exports it, feeds the same CSV back and compares the two list files.
 * The second gives import a header with a repeated column and expects a refusal.
 */
#include "lablist/formula_guard.h"

#include <gtest/gtest.h>

#include "lablist/lablist.h"
#include "lablist/outside_fixture.h"
#include "testing/label_list.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

using testing::FakeOutside;
using testing::MakeRecord;

// Values a spreadsheet would run as formulas leave lablist with an apostrophe before them,
// and lablist import takes exactly that one off: the list comes back byte for byte.
TEST(FormulaGuardTest, ExportedFormulasAreTextAndComeBackByteForByte) {
  struct Case {
    const char* last;
    const char* exported;  // the value as the CSV holds it
  } cases[] = {
      {"=SUM(A1:A9)", "'=SUM(A1:A9)"}, {"+15551234", "'+15551234"}, {"-2+3", "'-2+3"},         {"@HOME", "'@HOME"},
      {"'QUOTED", "''QUOTED"},         {"O'NEIL", "O'NEIL"},        {"=A1,B1", "\"'=A1,B1\""}, {"SMITH", "SMITH"},
  };
  testing::TestPlatform test;
  std::vector<LabelRecord> records;
  for (const Case& c : cases) records.push_back(MakeRecord({.last = c.last, .city_state = "=CITY"}));
  testing::WriteLabelList(test.drives, "001", records);
  FakeOutside outside;
  ASSERT_EQ(RunLablist(test.drives, outside, {"export", "B:LAB.001", "out.csv"}), 0) << outside.err;
  const std::string& csv = outside.files["out.csv"];
  for (const Case& c : cases) {
    // The line break before the value and the comma after it tie the match to the whole first
    // column, so a missing or doubled apostrophe fails. For =A1,B1 the apostrophe stands inside
    // the CSV quotes.
    EXPECT_NE(csv.find("\r\n" + std::string(c.exported) + ","), std::string::npos) << c.last << "\n" << csv;
  }
  // A second column shows that the guard is not limited to the last name.
  EXPECT_NE(csv.find(",'=CITY,"), std::string::npos) << csv;
  outside.files["in.csv"] = csv;
  ASSERT_EQ(RunLablist(test.drives, outside, {"import", "in.csv", "B:LAB.002"}), 0) << outside.err;
  EXPECT_EQ(test.drives.ReadAll("B:LAB.002"), test.drives.ReadAll("B:LAB.001"));
}

TEST(FormulaGuardTest, AColumnOfTheOwnLayoutNamedTwiceIsAProblem) {
  testing::TestPlatform test;
  FakeOutside outside;
  // Last_Name differs from last_name only in case, so the repeat is found only if names are folded
  // first.
  outside.files["in.csv"] = "last_name,zip,Last_Name\r\nSMITH,62704,JONES\r\n";
  EXPECT_EQ(RunLablist(test.drives, outside, {"import", "in.csv", "B:LAB.002"}), 84);
  EXPECT_NE(outside.err.find("in.csv:1:3: the column last_name is here again (first in column 1)"), std::string::npos)
      << outside.err;
  // The refusal must leave no list behind, not even one with the row's other values.
  EXPECT_FALSE(test.drives.Exists("B:LAB.002"));
}

}  // namespace
}  // namespace labels
