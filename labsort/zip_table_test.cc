/*
 * Checks the two steps of labsort's sort: loading zip keys from a label file, and turning keys
 * into record numbers in zip order. The order is compared with hand-worked cases and with a simple
 * exchange sort on random zips, where equal zips show whether record order is kept. Loading is
 * checked against the records the list was written from, up to and past its end.
 */
#include "labsort/zip_table.h"

#include <gtest/gtest.h>

#include <random>

#include "core/ports/failure.h"
#include "testing/label_list.h"

namespace labels::labsort {
namespace {

// Turns the zips into keys as if they were records 1, 2, 3 and so on, and returns the record
// numbers in sorted order.
std::vector<int32_t> Sorted(const std::vector<std::string>& zips) {
  std::vector<uint64_t> keys;
  for (const std::string& zip : zips) keys.push_back(ZipKey(zip));
  return RecordsInZipOrder(keys);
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
  std::vector<int32_t> order;
  for (size_t n = 1; n <= zips.size(); ++n) order.push_back(static_cast<int32_t>(n));
  // Each pass carries the highest remaining zip to the end of the range, so the next pass can stop
  // one place earlier.
  for (size_t bound = order.size(); bound > 1; --bound) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < bound; ++i) {
      // The order holds record numbers from 1, hence the - 1. Equal zips are not swapped, which
      // keeps them in record order.
      if (std::string_view(zips[order[i + 1] - 1]) < std::string_view(zips[order[i] - 1])) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
    // A pass without a swap means the order is complete.
    if (!swapped) break;
  }
  return order;
}

TEST(ZipTableTest, GivesTheExchangeSortOrderOnRandomZipsWithManyTies) {
  std::mt19937 random(7);
  const std::string alphabet = " 0129\xE9";
  for (int round = 0; round < 50; ++round) {
    // The size can be 0, so an empty list may come up too.
    std::vector<std::string> zips(random() % 300);
    for (std::string& zip : zips) {
      // The first three bytes are blank or 0 and the last two come from six letters: 8 * 36 = 288
      // possible zips, so ties are common.
      for (int b = 0; b < 5; ++b) zip += alphabet[random() % (b < 3 ? 2 : alphabet.size())];
    }
    ASSERT_EQ(Sorted(zips), ExchangeSorted(zips)) << "round " << round;
  }
}

TEST(ZipTableTest, LoadsEveryRecordAcrossReadBlocksAndStopsAtTheEndOfTheFile) {
  testing::TempDir dir;
  testing::FaultyDrives drives(dir.path());
  std::vector<LabelRecord> records;
  for (int n = 1; n <= 1100; ++n) {
    char zip[6];
    std::snprintf(zip, sizeof zip, "%05d", 99999 - n);
    // Every third record is marked deleted, yet the keys must include it, or all later keys would
    // move out of place.
    records.push_back(testing::MakeRecord(
        {.last = "LEE", .first = "TOM", .city_state = "X", .zip = zip, .status = n % 3 == 0 ? 'D' : ' '}));
  }
  testing::WriteLabelList(drives, "000", records);
  LabelFileReader file = LabelFileReader::OpenForUse(drives, "B:LAB.000");
  std::vector<uint64_t> keys = LoadZipKeys(file, 1100);
  ASSERT_EQ(keys.size(), 1100u);
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i], ZipKey(records[i].Get(Field::kZip))) << i;
  EXPECT_TRUE(LoadZipKeys(file, 0).empty());
  try {
    // After 1100 keys the loader asks for record 1101, and the failure must name that record.
    LoadZipKeys(file, 1101);  // a counter ahead of its records
    ADD_FAILURE() << "read past the end";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kInputPastEnd);
    EXPECT_EQ(failure.detail(), "record 1101");
  }
}

}  // namespace
}  // namespace labels::labsort
