/*
 * Checks the text form of key files: how record numbers become lines, how a list survives being
 * written and read back, and which bytes the reader takes or refuses. The tests that touch a file
 * put key lines or raw bytes under "A:SRTLAB.KEY" on drives kept in a temporary directory, then
 * call ReadKeyList with the highest record number needed. Each of them makes its own directory and
 * drives, so nothing carries over between tests. Refusals are compared down to their wording,
 * because the wording carries the position of the bad number.
 */
#include "core/files/key_file.h"

#include <gtest/gtest.h>

#include "core/ports/failure.h"
#include "testing/faulty_drives.h"

namespace labels {
namespace {

using testing::FaultyDrives;
using testing::TempDir;

TEST(KeyFileTest, KeyLineBytes) {
  // The bytes are blank, "7", blank, carriage return, line feed: a line is four bytes longer than
  // its digits, so 1234 takes 8.
  EXPECT_EQ(KeyLine(7), std::string("\x20\x37\x20\x0D\x0A"));
  EXPECT_EQ(KeyLine(1234), " 1234 \r\n");
  EXPECT_EQ(KeyLine(1234).size(), 8u);
  EXPECT_EQ(EncodeKeyLines({}), "");
  EXPECT_EQ(KeyFileName("A"), "A:SRTLAB.KEY");
}

// Each number as its own key line (every digit carry up to 100000, and numbers no list has).
TEST(KeyFileTest, EncodedLinesAreTheKeyLinesOfEachNumber) {
  // 2147483647 is the largest int32_t, so the longest positive number is covered along with zero
  // and a minus sign.
  std::vector<std::vector<int32_t>> lists = {{1}, {2, 1}, {9, 10}, {100000, 0, -7, 2147483647}};
  std::vector<int32_t> all;
  for (int32_t n = 100000; n >= 1; --n) all.push_back(n);
  lists.push_back(all);
  for (const auto& list : lists) {
    std::string expected;
    for (int32_t n : list) expected += KeyLine(n);
    // The message calls front(), which needs a number in the list, so an empty list does not
    // belong in lists; KeyLineBytes covers that one.
    EXPECT_EQ(EncodeKeyLines(list), expected) << list.size() << " numbers from " << list.front();
  }
}

TEST(KeyFileTest, RoundTrips) {
  TempDir dir;
  FaultyDrives drives(dir.path());
  // The second empty list follows a longer file, so it also shows that opening with kReplace
  // leaves none of the earlier lines behind.
  std::vector<std::vector<int32_t>> lists = {{}, {1}, {3, 1, 2}, {}};
  std::vector<int32_t> big;
  for (int32_t n = 32766; n >= 1; --n) big.push_back(n);  // crosses the reader's chunks and the writer's pieces
  lists.push_back(big);
  for (const auto& list : lists) {
    std::unique_ptr<File> file = drives.Open("A:SRTLAB.KEY", OpenMode::kReplace);
    WriteKeyLines(*file, list);  // the big list in several pieces
    file->Close();
    EXPECT_EQ(drives.ReadAll("A:SRTLAB.KEY"), EncodeKeyLines(list));
    // The size of the list serves as the highest number, since each list here holds the numbers 1
    // to its size once each.
    EXPECT_EQ(ReadKeyList(drives, "A:SRTLAB.KEY", static_cast<int64_t>(list.size())), list);
  }
}

TEST(KeyFileTest, ReadingRuleSkipsSeparatorsAndStopsAfterTheLastNumberNeeded) {
  TempDir dir;
  FaultyDrives drives(dir.path());
  // highest is the largest record number allowed and also how many numbers are read: with 1, the
  // text " 1 \r\n 2 \r\n" gives just {1}.
  struct Case {
    std::string bytes;
    int64_t highest;
    std::vector<int32_t> expected;
  } cases[] = {
      {"\r\n  2\n\n1", 2, {2, 1}},             // no line end after the last number
      {" 2 \r\n 1 \r\n\x1A", 2, {2, 1}},       // end-of-file byte after the last line
      {" 2 \r\n 1 \r\n junk 0 9", 2, {2, 1}},  // what follows the last number needed is not read
      {" 1 \r\n 2 \r\n", 1, {1}},              // made for more records: the first ones are used
      {"", 0, {}},
      {" 1 \r\n", -1, {}},  // a counter of 0: nothing is read
      // numbers read as text: a sign, a zero fraction, an exponent, leading zeros
      {" +2 \r\n 1.0 \r\n 003 \r\n 4. \r\n 0.5E1 \r\n 60E-1 \r\n 7e0 \r\n", 7, {2, 1, 3, 4, 5, 6, 7}},
  };
  // Numbers count by their value and not their spelling: 0.5E1 is 5 and 60E-1 is 6, so both are
  // whole and accepted.
  for (const Case& c : cases) {
    drives.WriteAll("A:SRTLAB.KEY", c.bytes);
    EXPECT_EQ(ReadKeyList(drives, "A:SRTLAB.KEY", c.highest), c.expected) << c.bytes;
  }
}

TEST(KeyFileTest, RefusesAKeyFileThatDoesNotFit) {
  TempDir dir;
  FaultyDrives drives(dir.path());
  // The number in each message is the place in the file, counted from 1. A whole number outside 1
  // to highest is named as a record (3E1 is 30, above 3), while one with a fraction, such as
  // 1.05E1 for 10.5, is no record number. Repeats are found by value, so 2.0 repeats 2. The
  // end-of-file byte stops the reading even when more numbers follow it.
  struct Case {
    std::string bytes;
    int64_t highest;
    std::string what;
  } cases[] = {
      {" 2 \r\n 0 \r\n 1 \r\n", 3, "number 2 is record 0, the label file has records 1 to 3"},
      {" 2 \r\n 4 \r\n 1 \r\n", 3, "number 2 is record 4, the label file has records 1 to 3"},
      {" 2 \r\n 99999999999999999999 \r\n", 3, "number 2 is \"999999999999...\", not a record number"},
      {" 2 \r\n 1.5 \r\n 1 \r\n", 3, "number 2 is \"1.5\", not a record number"},
      {" -1 \r\n", 3, "number 1 is record -1, the label file has records 1 to 3"},
      {" 0.0 \r\n", 3, "number 1 is record 0.0, the label file has records 1 to 3"},
      {" 2 \r\n 3E1 \r\n", 3, "number 2 is record 3E1, the label file has records 1 to 3"},
      {" 2 \r\n 1.05E1 \r\n", 3, "number 2 is \"1.05E1\", not a record number"},
      {" 2 \r\n 1E-1 \r\n", 3, "number 2 is \"1E-1\", not a record number"},
      {" +-1 \r\n", 3, "number 1 is \"+-1\", not a record number"},
      {" . \r\n", 3, "number 1 is \".\", not a record number"},
      {" 1E \r\n", 3, "number 1 is \"1E\", not a record number"},
      {" 1E999999999 \r\n", 3, "number 1 is record 1E999999999, the label file has records 1 to 3"},
      {" 0E-99999999 \r\n", 3, "number 1 is record 0E-99999999, the label file has records 1 to 3"},
      {" 0x1 \r\n", 3, "number 1 is \"0x1\", not a record number"},
      {" 2 \r\n 2.0 \r\n", 3, "number 2 repeats record 2.0"},
      {" 2 \r\n 3 \r\n 2 \r\n", 3, "number 3 repeats record 2"},
      {" 2 \r\n 1 \r\n", 3, "it holds 2 of the 3 record numbers needed"},
      {" 2 \r\n\x1A 1 \r\n 3 \r\n", 3, "it holds 1 of the 3 record numbers needed"},
      {"", 1, "it holds 0 of the 1 record numbers needed"},
  };
  for (const Case& c : cases) {
    drives.WriteAll("A:SRTLAB.KEY", c.bytes);
    try {
      ReadKeyList(drives, "A:SRTLAB.KEY", c.highest);
      // Reached just when nothing was thrown; without it an accepted bad file would pass the test
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.bytes;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kBadKeyFile);
      EXPECT_EQ(failure.code(), 80);
      EXPECT_EQ(failure.subject(), "A:SRTLAB.KEY");
      // The advice at the end is the same for each refusal, so the table leaves it out.
      EXPECT_EQ(failure.detail(), c.what + "; sort the list again");
    }
  }
}

TEST(KeyFileTest, AMissingKeyFileIsNotFound) {
  TempDir dir;
  FaultyDrives drives(dir.path());
  // Drive A holds another file, so the failure is about this one name.
  drives.WriteAll("A:OTHER", "");
  try {
    // No numbers are needed for a highest of 0, yet the file must still be there: an empty list
    // does not excuse a missing file.
    ReadKeyList(drives, "A:SRTLAB.KEY", 0);
    ADD_FAILURE() << "a missing key file was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kFileNotFound);
  }
}

}  // namespace
}  // namespace labels
