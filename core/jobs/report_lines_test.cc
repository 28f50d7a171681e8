/*
 * Checks the computed parts of the report lines: the title's indent over a range of name lengths,
 * and the columns of a listing line.
 */
#include "core/jobs/report_lines.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(TitleLineTest, CentresTheCompanyNameAboutColumn34) {
  struct Case {
    size_t name_length;
    size_t blanks;
  };
  // Lengths 0 and 1 share 27 blanks because the halving rounds down; 54 is the first length with
  // none, and the longer ones test the floor at 0.
  for (Case c : {Case{0, 27}, Case{1, 27}, Case{2, 26}, Case{10, 22}, Case{11, 22}, Case{54, 0}, Case{55, 0},
                 Case{56, 0}, Case{80, 0}}) {
    std::string company(c.name_length, 'C');
    EXPECT_EQ(TitleLine(company), std::string(c.blanks, ' ') + company + " MAILING LIST ") << c.name_length;
  }
}

TEST(ListingLineTest, PrintsTheFieldsAsStoredAndThePhoneWithAHyphen) {
  LabelRecord record;
  record.SetText(Field::kLastName, "DOE");
  record.Set(Field::kAreaCode, "212");
  record.Set(Field::kPhoneNumber, "5550199");
  record.Set(Field::kZip, "1000");
  std::string line = ListingLine(7, record);
  ASSERT_EQ(line.size(), 178u);
  EXPECT_EQ(line.substr(0, 10), "   7  DOE*");
  // Column 159 is 6 + 153, where the zip starts. Its 4 digits are padded to 5, so three blanks
  // come before the area code.
  EXPECT_EQ(line.substr(159), "1000   212 555-0199");
}

}  // namespace
}  // namespace labels
