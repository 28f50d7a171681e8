/*
 * Checks the text of a label file's row and the reading of drive B behind it. The first test gives
 * DescribeLabelFile ready-made values; the second fills a test drive and compares what
 * ReadLabelFileStatus returns, then looks at the drive's entries and log.
 */
#include "labels/label_file_status.h"

#include <gtest/gtest.h>

#include "testing/test_platform.h"

namespace labels {
namespace {

TEST(LabelFileStatusTest, DescribesEachKindOfFile) {
  struct Case {
    LabelFileStatus status;
    std::string line;
  } cases[] = {
      {{"LAB.000", false, 0, std::nullopt}, "LAB.000   NOT CREATED"},
      {{"LAB.001", true, 0, std::nullopt}, "LAB.001    0 RECORDS   NO COUNTER FILE YET"},
      {{"LAB.002", true, 1, 2}, "LAB.002    1 RECORD    NEXT RECORD NUMBER    2"},
      {{"LAB.011", true, 1234, 1235}, "LAB.011 1234 RECORDS   NEXT RECORD NUMBER 1235"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeLabelFile(c.status), c.line);
}

TEST(LabelFileStatusTest, ReadsTheDriveWithoutCreatingAnything) {
  testing::TestPlatform t;
  t.drives.WriteAll("B:LAB.000", std::string(2 * 169 + 10, ' '));  // a partial record at the end
  // The length 2 is needed because the string holds a zero byte, where a plain literal would end.
  // With 126 zeros it makes 128 bytes, and the counter, low byte first, reads as 3.
  t.drives.WriteAll("B:000", std::string("\x03\x00", 2) + std::string(126, '\0'));
  t.drives.WriteAll("B:LAB.005", "");
  t.drives.WriteAll("B:005", "\x07");                     // too short to hold a counter: reads as 0
  t.drives.WriteAll("B:LAB.012", std::string(169, ' '));  // not offered

  std::vector<LabelFileStatus> files = ReadLabelFileStatus(t.drives);

  ASSERT_EQ(files.size(), 12u);
  EXPECT_EQ(files[0].name, "LAB.000");
  EXPECT_EQ(files[11].name, "LAB.011");
  EXPECT_TRUE(files[0].exists);
  EXPECT_EQ(files[0].records, 2);
  EXPECT_EQ(files[0].next_record, 3);
  EXPECT_TRUE(files[5].exists);
  EXPECT_EQ(files[5].next_record, 0);
  EXPECT_FALSE(files[1].exists);
  // No counter file gives an empty value, unlike the short file of LAB.005, which gives 0.
  EXPECT_FALSE(files[1].next_record);
  // The five files written above and no more: a counter created for one of the other ten offered
  // names would raise the count.
  EXPECT_EQ(t.drives.List('B').entries.size(), 5u);
  for (const std::string& op : t.drives.log_) EXPECT_FALSE(op.starts_with("write")) << op;
}

}  // namespace
}  // namespace labels
