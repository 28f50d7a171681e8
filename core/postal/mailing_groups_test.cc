#include "core/postal/mailing_groups.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "testing/label_list.h"

namespace labels {
namespace {

using testing::MakeRecord;

// The groups as the pairs make them: every pair compared, joined where SamePerson says so.
std::vector<std::vector<size_t>> PairwiseGroups(const std::vector<LabelRecord>& records) {
  std::vector<size_t> parent(records.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](size_t i) {
    while (parent[i] != i) i = parent[i];
    return i;
  };
  for (size_t i = 0; i < records.size(); ++i) {
    for (size_t j = i + 1; j < records.size(); ++j) {
      if (SamePerson(records[i], records[j])) parent[root(j)] = root(i);
    }
  }
  std::vector<std::vector<size_t>> by_root(records.size()), groups;
  for (size_t i = 0; i < records.size(); ++i) by_root[root(i)].push_back(i);
  for (std::vector<size_t>& group : by_root) {
    if (group.size() >= 2) groups.push_back(group);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

TEST(MailingGroupsTest, OneAddressGroupsThePeopleThatThePairsJoin) {
  // Names chosen to meet: initials, a name and its initial in other cases and accents, empty
  // first and last names, names that fold to one.
  const std::vector<std::string> lasts = {"SMITH", "Smith", "SM\x8bTH", "JONES", "", "O'NEIL", "ONEIL"};
  const std::vector<std::string> firsts = {"J",   "JOHN", "john", "JANE",   "",    "A",
                                           "ANN", "ANNE", "B",    "Zo\x89", "ZOE", "Z"};
  std::mt19937 random(26);
  for (int round = 0; round < 40; ++round) {
    std::vector<LabelRecord> records;
    size_t count = 1 + random() % 60;
    for (size_t i = 0; i < count; ++i) {
      records.push_back(MakeRecord({.last = lasts[random() % lasts.size()],
                                    .first = firsts[random() % firsts.size()],
                                    .address1 = "12 MAIN ST",
                                    .city_state = "SPRINGFIELD IL",
                                    .zip = "62704"}));
    }
    EXPECT_EQ(GroupRecords(records, Grouping::kSamePerson), PairwiseGroups(records)) << "round " << round;
  }
}

// Abroad the lines after the street are the city line and the country, which hold the
// postcode: a street written in two forms is one address there as at home, and the lines
// after it still tell two addresses apart.
TEST(MailingGroupsTest, AStreetAbroadIsOneAddressInItsStandardForms) {
  auto lee = [](const char* address1, const char* address2, const char* country) {
    return MakeRecord(
        {.last = "LEE", .first = "ANN", .address1 = address1, .address2 = address2, .city_state = country});
  };
  const std::vector<LabelRecord> records = {
      lee("10 Harbour Road", "BRISTOL, BS1 5TY", "UNITED KINGDOM"),
      lee("10 HARBOUR RD", "Bristol, BS1 5TY", "UNITED KINGDOM"),
      lee("10 Harbour Road", "DUBLIN 2, Co. Dublin D02 X285", "IRELAND"),
      lee("10 Harbour Rd.", "DUBLIN 2, Co. Dublin D02 X285", "IRELAND"),
      lee("10 Harbour Rd", "BRISTOL, BS1 6TY", "UNITED KINGDOM"),
      lee("12 Harbour Rd", "BRISTOL, BS1 5TY", "UNITED KINGDOM"),
      lee("10 Harbour Rd", "BRISTOL, BS1 5TY", "IRELAND"),
      lee("1 Martin Place", "SYDNEY NSW 2000", "AUSTRALIA"),
      lee("1 Martin Pl", "SYDNEY NSW 2000", "AUSTRALIA"),
  };
  EXPECT_EQ(GroupRecords(records, Grouping::kSamePerson), (std::vector<std::vector<size_t>>{{0, 1}, {2, 3}, {7, 8}}));
}

}  // namespace
}  // namespace labels
