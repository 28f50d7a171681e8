#include "labsort/zip_table.h"

#include <gtest/gtest.h>

#include <random>

#include "common/failure.h"
#include "common/testing/label_list.h"

namespace labels::labsort {
namespace {

std::vector<ZipEntry> TableOf(const std::vector<std::string>& zips) {
  std::vector<ZipEntry> table;
  for (size_t i = 0; i < zips.size(); ++i) {
    table.push_back({ZipKey(zips[i]), static_cast<int32_t>(i + 1)});
  }
  return table;
}

std::vector<int32_t> Sorted(const std::vector<std::string>& zips) {
  std::vector<ZipEntry> table = TableOf(zips);
  SortByZip(table);
  return RecordNumbers(table);
}

TEST(ZipTableTest, SortsByZipKeepingRecordOrderForEqualZips) {
  struct Case {
    const char* what;
    std::vector<std::string> zips;
    std::vector<int32_t> order;
  } cases[] = {
      {"empty", {}, {}},
      {"one record", {"12345"}, {1}},
      {"a higher zip, then two equal lower ones", {"99999", "11111", "11111"}, {2, 3, 1}},
      {"already ascending", {"10000", "20000", "30000"}, {1, 2, 3}},
      {"descending", {"30000", "20000", "10000"}, {3, 2, 1}},
      {"four digits and a blank first", {"12345", "1234 ", "12340"}, {2, 3, 1}},
      {"bytes compare unsigned",
       {"\xE9"
        "0000",
        "90000",
        "\x7F"
        "0000"},
       {2, 3, 1}},
      {"all equal", {"55555", "55555", "55555", "55555"}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(c.zips), c.order) << c.what;
}

// The exchange sort over adjacent entries that swaps only strictly greater zips (compared as
// unsigned bytes by the string comparison): the order the key file has always had.
std::vector<int32_t> ExchangeSorted(const std::vector<std::string>& zips) {
  std::vector<ZipEntry> table = TableOf(zips);
  for (size_t bound = table.size(); bound > 1; --bound) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < bound; ++i) {
      if (std::string_view(zips[table[i + 1].record_number - 1]) < std::string_view(zips[table[i].record_number - 1])) {
        std::swap(table[i], table[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  return RecordNumbers(table);
}

TEST(ZipTableTest, GivesTheExchangeSortOrderOnRandomZipsWithManyTies) {
  std::mt19937 random(7);
  const std::string alphabet = " 0129\xE9";
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> zips(random() % 300);
    for (std::string& zip : zips) {
      for (int b = 0; b < 5; ++b) zip += alphabet[random() % (b < 3 ? 2 : alphabet.size())];
    }
    std::vector<ZipEntry> table = TableOf(zips);
    std::vector<int32_t> expected = ExchangeSorted(zips);
    // Numbers too large to ride with the key take the comparison sort: the same order.
    std::vector<ZipEntry> large = table;
    for (ZipEntry& entry : large) entry.record_number += 1 << 30;
    SortByZip(table);
    SortByZip(large);
    ASSERT_EQ(RecordNumbers(table), expected) << "round " << round;
    for (size_t i = 0; i < large.size(); ++i) ASSERT_EQ(large[i].record_number - (1 << 30), expected[i]) << round;
  }
}

TEST(ZipTableTest, LoadsEveryRecordAcrossReadBlocksAndStopsAtTheEndOfTheFile) {
  testing::TempDir dir;
  testing::FaultyDrives drives(dir.path());
  std::vector<LabelRecord> records;
  for (int n = 1; n <= 1100; ++n) {
    char zip[6];
    std::snprintf(zip, sizeof zip, "%05d", 99999 - n);
    records.push_back(testing::MakeRecord(
        {.last = "LEE", .first = "TOM", .city_state = "X", .zip = zip, .status = n % 3 == 0 ? 'D' : ' '}));
  }
  testing::WriteLabelList(drives, "000", records);
  LabelFileReader file = LabelFileReader::OpenForUse(drives, "B:LAB.000");
  std::vector<ZipEntry> table = LoadZips(file, 1100);
  ASSERT_EQ(table.size(), 1100u);
  for (size_t i = 0; i < table.size(); ++i) {
    ASSERT_EQ(table[i].record_number, static_cast<int32_t>(i + 1));
    ASSERT_EQ(table[i].key, ZipKey(records[i].Get(Field::kZip))) << i;
  }
  EXPECT_TRUE(LoadZips(file, 0).empty());
  try {
    LoadZips(file, 1101);  // a counter ahead of its records
    ADD_FAILURE() << "read past the end";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kInputPastEnd);
    EXPECT_EQ(failure.detail(), "record 1101");
  }
}

}  // namespace
}  // namespace labels::labsort
