/*
 * Checks opening, reading and writing of label files on test drives, against both the records
 * returned and the raw bytes of the file. RecordOf fills a record with one letter, so the raw
 * bytes show at once where each record landed. KindOf turns a step that should fail into the kind
 * of its failure.
 */
#include "core/files/label_file.h"

#include <gtest/gtest.h>

#include "core/ports/failure.h"
#include "testing/test_platform.h"

namespace labels {
namespace {

FailureKind KindOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return failure.kind();
  }
  // Nothing was thrown: the test is marked as failed, and the kind returned is one that no test
  // here expects.
  ADD_FAILURE() << "no failure";
  return FailureKind::kTerminal;
}

LabelRecord RecordOf(char fill) { return LabelRecord(std::string(kRecordLength, fill)); }

TEST(LabelFileTest, OpeningForUseNeedsTheFileAndCreatesNothing) {
  testing::TestPlatform t;
  EXPECT_EQ(KindOf([&] { LabelFile::OpenForUse(t.drives, "B:LAB.000"); }), FailureKind::kFileNotFound);
  EXPECT_FALSE(t.drives.Exists("B:LAB.000"));
  LabelFile::OpenOrCreate(t.drives, "B:LAB.000").Close();
  EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), "");
  // A newly created file has no blank record in it, and opening it for use accepts it as empty.
  EXPECT_EQ(LabelFile::OpenForUse(t.drives, "B:LAB.000").RecordCount(), 0);
}

TEST(LabelFileTest, RecordsLieAtTheirOffsetsAndWritesLeaveNoGap) {
  testing::TestPlatform t;
  LabelFile file = LabelFile::OpenOrCreate(t.drives, "B:LAB.000");
  file.Write(1, RecordOf('a'));
  file.Write(2, RecordOf('b'));
  file.Write(1, RecordOf('c'));  // in place
  EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), std::string(169, 'c') + std::string(169, 'b'));
  EXPECT_EQ(file.Read(2), RecordOf('b'));
  EXPECT_EQ(file.RecordCount(), 2);

  // With two records, 3 is the highest number that may be written; record 4 would leave bytes 338
  // to 506 unwritten.
  EXPECT_EQ(KindOf([&] { file.Write(4, RecordOf('d')); }), FailureKind::kBadRecordNumber);
  EXPECT_EQ(KindOf([&] { file.Write(0, RecordOf('d')); }), FailureKind::kBadRecordNumber);
  EXPECT_EQ(KindOf([&] { file.Read(0); }), FailureKind::kBadRecordNumber);
  EXPECT_EQ(t.drives.ReadAll("B:LAB.000").size(), 2u * 169);
}

TEST(LabelFileTest, ReadingPastTheEndOrAPartialRecordFails) {
  testing::TestPlatform t;
  // Record 2 has 100 of its 169 bytes and record 3 has none; both reads fail in the same way.
  t.drives.WriteAll("B:LAB.000", std::string(169, 'a') + std::string(100, 'b'));
  LabelFile file = LabelFile::OpenForUse(t.drives, "B:LAB.000");
  EXPECT_EQ(file.RecordCount(), 1);
  EXPECT_EQ(file.Read(1), RecordOf('a'));
  EXPECT_EQ(KindOf([&] { file.Read(2); }), FailureKind::kInputPastEnd);
  EXPECT_EQ(KindOf([&] { file.Read(3); }), FailureKind::kInputPastEnd);
  file.Write(2, RecordOf('c'));  // replaces the partial record whole
  EXPECT_EQ(t.drives.ReadAll("B:LAB.000"), std::string(169, 'a') + std::string(169, 'c'));
}

}  // namespace
}  // namespace labels
