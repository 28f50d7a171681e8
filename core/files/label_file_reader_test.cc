/*
 * Checks the block reader on a file longer than two blocks that ends in a partial record. Each
 * record carries its own number as last name, so a wrong offset or a stale block shows up as a
 * wrong record.
 */
#include "core/files/label_file_reader.h"

#include <gtest/gtest.h>

#include "core/ports/failure.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

LabelRecord Numbered(int64_t n) {
  LabelRecord record;
  record.SetText(Field::kLastName, "N" + std::to_string(n));
  return record;
}

TEST(LabelFileReaderTest, GivesEveryRecordInAnyOrderAcrossBlocks) {
  testing::TestPlatform t;
  // This makes 773 records: reading forward refills at 385 and again at 769, where 5 are left.
  const int64_t records = 2 * LabelFileReader::kBlockRecords + 5;
  std::string list;
  for (int64_t n = 1; n <= records; ++n) list += Numbered(n).bytes();
  t.drives.WriteAll("B:LAB.000", list + "partial");
  LabelFileReader reader = LabelFileReader::OpenForUse(t.drives, "B:LAB.000");

  for (int64_t n = 1; n <= records; ++n) ASSERT_EQ(reader.Read(n), Numbered(n)) << n;
  // The forward pass leaves 769 to 773 held, and each of these four numbers lies outside the block
  // held before it, so each forces a refill, backwards or forwards.
  for (int64_t n : {int64_t{3}, records, int64_t{LabelFileReader::kBlockRecords + 1}, int64_t{1}}) {
    EXPECT_EQ(reader.Read(n), Numbered(n)) << n;
  }
  try {
    reader.Read(records + 1);
    ADD_FAILURE() << "read the partial record";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kInputPastEnd);
    EXPECT_EQ(failure.subject(), "B:LAB.000");
    EXPECT_EQ(failure.detail(), "record " + std::to_string(records + 1));
  }
  EXPECT_THROW(reader.Read(0), Failure);
  // a read far past the end fails the same way
  EXPECT_THROW(reader.Read(records * 10), Failure);
}

TEST(LabelFileReaderTest, AMissingFileFailsAndIsNotCreated) {
  testing::TestPlatform t;
  EXPECT_THROW(LabelFileReader::OpenForUse(t.drives, "B:LAB.009"), Failure);
  // A random-access open would have created the file, so its absence shows that the check came
  // first.
  EXPECT_FALSE(t.drives.Exists("B:LAB.009"));
}

}  // namespace
}  // namespace labels
