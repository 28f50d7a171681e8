/*
 * Finds records that share a mailing address and, if asked, belong to the same person. Records are
 * first put into buckets by a key made from their address, so names are compared only within a
 * bucket. A household is a whole bucket; people are found by joining matching pairs inside it.
 * Groups have at least two members, given as indexes into the records passed in.
 */
#include "core/mailing_groups.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

#include "core/address_standard.h"
#include "core/contact_match.h"
#include "core/list_entry.h"
#include "core/transliteration.h"

namespace labels {
namespace {

std::string FoldedName(const LabelRecord& record, Field field) {
  std::string folded = FoldedWords(ExportText(record, field));
  // With the blanks gone, a name written as two words equals the same name written as one.
  folded.erase(std::remove(folded.begin(), folded.end(), ' '), folded.end());
  return folded;
}

// Follows parents to the set's representative, halving the path on the way so that later lookups
// are shorter.
size_t Root(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

bool SamePerson(const LabelRecord& a, const LabelRecord& b) {
  std::string last = FoldedName(a, Field::kLastName);
  // A missing last name matches nobody, not even another missing one.
  if (last.empty() || last != FoldedName(b, Field::kLastName)) return false;
  std::string first_a = FoldedName(a, Field::kFirstName), first_b = FoldedName(b, Field::kFirstName);
  if (first_a == first_b) return true;
  // "J" matches "JOHN", but an empty first name matches only another empty one.
  auto initial_of = [](const std::string& initial, const std::string& name) {
    return initial.size() == 1 && !name.empty() && name[0] == initial[0];
  };
  return initial_of(first_a, first_b) || initial_of(first_b, first_a);
}

std::vector<std::vector<size_t>> GroupRecords(const std::vector<LabelRecord>& records, Grouping grouping) {
  std::unordered_map<std::string, std::vector<size_t>> buckets;
  buckets.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    Contact contact = ContactOf(records[i]);
    // Without this, all records lacking an address could fall into one household.
    if (FoldedWords(contact.address_1 + " " + contact.address_2).empty()) continue;
    buckets[AddressKeyOf(contact, StandardAddressForms())].push_back(i);
  }
  std::vector<std::vector<size_t>> groups;
  for (auto& [key, members] : buckets) {
    if (members.size() < 2) continue;
    if (grouping == Grouping::kHousehold) {
      groups.push_back(members);
      continue;
    }
    std::vector<size_t> parent(members.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < members.size(); ++i) {
      for (size_t j = i + 1; j < members.size(); ++j) {
        // Matches chain: "J" joins "JOHN" and "JANE" into one group, though those two do not match
        // each other.
        if (SamePerson(records[members[i]], records[members[j]])) parent[Root(parent, j)] = Root(parent, i);
      }
    }
    std::unordered_map<size_t, std::vector<size_t>> people;
    for (size_t i = 0; i < members.size(); ++i) people[Root(parent, i)].push_back(members[i]);
    for (auto& [root, person] : people) {
      if (person.size() >= 2) groups.push_back(std::move(person));
    }
  }
  // The map's order is unspecified. Members are in rising order and no record is in two groups, so
  // sorting by first member gives one fixed result.
  std::sort(groups.begin(), groups.end(),
            [](const std::vector<size_t>& a, const std::vector<size_t>& b) { return a.front() < b.front(); });
  return groups;
}

}  // namespace labels
