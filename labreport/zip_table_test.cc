/*
 * Feeds zips and city states to a ZipTable and compares its entries with orders and counts worked
 * out by hand or by a plain std::sort. Gather fills the table, the two sorts rearrange it, and
 * entries() is read back after either step. The later tests mix these calls, since a sort moves
 * entries that a later Gather still has to find.
 */
#include "labreport/zip_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace labels::labreport {
namespace {

// Builds a city state as a record stores it: the text, the end marker, then blanks up to 31 bytes.
// "X" gets 29 blanks. The text may have at most 30 bytes, or the unsigned blank count wraps
// around.
std::string City(const std::string& text) { return (text + "*").append(31 - text.size() - 1, ' '); }

std::vector<std::string> Zips(const ZipTable& table) {
  std::vector<std::string> zips;
  for (const ZipEntry& entry : table.entries()) zips.emplace_back(entry.zip());
  return zips;
}

TEST(ZipTableTest, CountsEachZipUnderTheCityOfItsFirstRecord) {
  ZipTable table;
  table.Gather("62704", City("SPRINGFIELD IL"));
  table.Gather("92501", City("RIVERSIDE CA"));
  // Another spelling under a known zip only raises the count; the first record's spelling stays.
  table.Gather("62704", City("SPRINGFLD IL"));
  table.Gather("62704", City("SPRINGFIELD IL"));

  ASSERT_EQ(table.entries().size(), 2u);
  EXPECT_EQ(table.entries()[0].zip(), "62704");
  EXPECT_EQ(table.entries()[0].city_state(), City("SPRINGFIELD IL"));
  EXPECT_EQ(table.entries()[0].count, 3);
  EXPECT_EQ(table.entries()[1].count, 1);
}

TEST(ZipTableTest, SortsByCityThenZipAndByZipComparingBytesUnsigned) {
  ZipTable table;
  table.Gather("30000", City("\x82VREUX"));  // a byte above 127 sorts after every letter
  table.Gather("20000", City("boston ma"));
  table.Gather("62704", City("SPRINGFIELD IL"));
  table.Gather("62701", City("SPRINGFIELD IL"));
  // The literal is split because a hex escape takes in all hex digits that follow it, so the zeros
  // would become part of the escape.
  table.Gather(
      "\x90"
      "0000",
      City("AKRON OH"));
  table.Gather("     ", City("ALBANY NY"));

  table.SortByCity();
  // The two SPRINGFIELD entries tie on city and fall back to zip. Lower case b (0x62) comes after
  // S (0x53), and 0x82 after both.
  EXPECT_EQ(Zips(table), (std::vector<std::string>{"\x90"
                                                   "0000",
                                                   "     ", "62701", "62704", "20000", "30000"}));
  table.SortByZip();
  EXPECT_EQ(Zips(table), (std::vector<std::string>{"     ", "20000", "30000", "62701", "62704",
                                                   "\x90"
                                                   "0000"}));
}

// Cities of random bytes from a few letters (and one above 127), differing anywhere in their
// 31 bytes: both orders as plain string comparisons of the stored bytes give them.
TEST(ZipTableTest, SortsRandomCitiesAndZipsAsTheirBytesCompare) {
  std::mt19937 random(11);
  const std::string alphabet = "A B\xE9*";
  ZipTable table;
  for (int i = 0; i < 3000; ++i) {
    std::string zip, city;
    for (int b = 0; b < 5; ++b) zip += alphabet[random() % alphabet.size()];
    // Only bytes 8, 17 and 26 vary and the rest are 'A', so there are at most 125 cities for 3000
    // records and the zip often has to break a tie.
    for (int b = 0; b < 31; ++b) city += alphabet[random() % (b % 9 == 8 ? alphabet.size() : 1)];
    table.Gather(zip, city);
  }
  std::vector<ZipEntry> expected = table.entries();
  // The city state has a fixed width, so comparing the joined bytes compares city first and zip
  // second.
  auto bytes = [](const ZipEntry& e) { return std::string(e.city_state()) + std::string(e.zip()); };
  std::sort(expected.begin(), expected.end(),
            [&](const ZipEntry& a, const ZipEntry& b) { return bytes(a) < bytes(b); });
  table.SortByCity();
  ASSERT_EQ(table.entries().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(bytes(table.entries()[i]), bytes(expected[i])) << i;
  std::sort(expected.begin(), expected.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.zip() < b.zip(); });
  table.SortByZip();
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(table.entries()[i].zip(), expected[i].zip()) << i;
}

TEST(ZipTableTest, KeepsEveryZipOfALargeListInTheOrderFirstSeen) {
  ZipTable table;
  // 7919 shares no factor with 90000, so the 5000 zips are distinct, and they stay within five
  // digits. They also jump about: i = 11 gives 97109, i = 12 gives 15028.
  auto zip_of = [](int i) { return std::to_string(10000 + (i * 7919) % 90000); };
  for (int round = 1; round <= 3; ++round) {
    for (int i = 0; i < 5000; ++i) table.Gather(zip_of(i), City("CITY " + std::to_string(round)));
  }
  ASSERT_EQ(table.entries().size(), 5000u);
  for (int i = 0; i < 5000; ++i) {
    const ZipEntry& entry = table.entries()[i];
    ASSERT_EQ(entry.zip(), zip_of(i));
    ASSERT_EQ(entry.count, 3);
    ASSERT_EQ(entry.city_state(), City("CITY 1"));
  }
}

TEST(ZipTableTest, GathersPastTheRoomReservedAndAfterReservingAgain) {
  ZipTable table;
  table.Reserve(3);
  for (int i = 0; i < 2000; ++i) table.Gather(std::to_string(10000 + i), City("A"));
  // Reserving with 2000 entries present must keep them findable, or the second pass would add
  // entries instead of counting.
  table.Reserve(5000);
  for (int i = 0; i < 2000; ++i) table.Gather(std::to_string(10000 + i), City("B"));
  ASSERT_EQ(table.entries().size(), 2000u);
  for (const ZipEntry& entry : table.entries()) ASSERT_EQ(entry.count, 2) << entry.zip();
}

TEST(ZipTableTest, KeepsCountingTheRightEntryAfterASort) {
  ZipTable table;
  for (const char* zip : {"50000", "40000", "30000"}) table.Gather(zip, City("X"));
  table.SortByZip();
  // The sort moved 50000 from the first place to the third, so counting by its old place would
  // credit 30000.
  table.Gather("50000", City("X"));
  EXPECT_EQ(table.entries().size(), 3u);
  EXPECT_EQ(table.entries()[2].count, 2);
}

TEST(ZipTableTest, SortsByZipWhatWasGatheredAfterTheCitySort) {
  ZipTable table;
  for (const char* zip : {"50000", "30000"}) table.Gather(zip, City("X"));
  table.SortByCity();
  // The zip order left by the city sort covers two entries only; with four in the table it must
  // not be used again.
  for (const char* zip : {"40000", "10000"}) table.Gather(zip, City("A"));
  table.SortByZip();
  std::vector<std::string_view> zips;
  for (const ZipEntry& entry : table.entries()) zips.push_back(entry.zip());
  EXPECT_EQ(zips, (std::vector<std::string_view>{"10000", "30000", "40000", "50000"}));
}

}  // namespace
}  // namespace labels::labreport
