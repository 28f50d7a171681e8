#include "core/postal/mailing_groups.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <unordered_map>

#include "core/files/list_entry.h"
#include "core/postal/address_standard.h"
#include "core/postal/contact_match.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

std::string FoldedName(const LabelRecord& record, Field field) {
  std::string folded = FoldedWords(ExportText(record, field));
  folded.erase(std::remove(folded.begin(), folded.end(), ' '), folded.end());
  return folded;
}

// Whether text holds a letter or digit (any character beyond ASCII counts as a letter).
bool HasWord(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 128 || std::isalnum(byte);
  });
}

size_t Root(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

bool SamePerson(const LabelRecord& a, const LabelRecord& b) {
  std::string last = FoldedName(a, Field::kLastName);
  if (last.empty() || last != FoldedName(b, Field::kLastName)) return false;
  std::string first_a = FoldedName(a, Field::kFirstName), first_b = FoldedName(b, Field::kFirstName);
  if (first_a == first_b) return true;
  auto initial_of = [](const std::string& initial, const std::string& name) {
    return initial.size() == 1 && !name.empty() && name[0] == initial[0];
  };
  return initial_of(first_a, first_b) || initial_of(first_b, first_a);
}

std::vector<std::vector<size_t>> GroupRecords(const std::vector<LabelRecord>& records, Grouping grouping) {
  // Each bucket is a chain through next, from the first record of its key to the last.
  constexpr size_t kEnd = static_cast<size_t>(-1);
  struct Chain {
    size_t first, last;
  };
  std::unordered_map<std::string, Chain> chains;
  chains.reserve(records.size());
  std::vector<size_t> next(records.size(), kEnd);
  for (size_t i = 0; i < records.size(); ++i) {
    // The address fields alone: the key needs no names.
    Contact contact{.address_1 = ExportText(records[i], Field::kAddress1),
                    .address_2 = ExportText(records[i], Field::kAddress2),
                    .city_state = ExportText(records[i], Field::kCityState),
                    .zip = ExportText(records[i], Field::kZip)};
    if (!HasWord(contact.address_1) && !HasWord(contact.address_2)) continue;
    auto [it, fresh] = chains.try_emplace(AddressKeyOf(contact, StandardAddressForms()), Chain{i, i});
    if (!fresh) it->second.last = next[it->second.last] = i;
  }
  std::vector<std::vector<size_t>> buckets;
  for (const auto& [key, chain] : chains) {
    if (chain.first == chain.last) continue;
    std::vector<size_t>& members = buckets.emplace_back();
    for (size_t i = chain.first; i != kEnd; i = next[i]) members.push_back(i);
  }
  std::vector<std::vector<size_t>> groups;
  for (std::vector<size_t>& members : buckets) {
    if (grouping == Grouping::kHousehold) {
      groups.push_back(members);
      continue;
    }
    std::vector<size_t> parent(members.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < members.size(); ++i) {
      for (size_t j = i + 1; j < members.size(); ++j) {
        if (SamePerson(records[members[i]], records[members[j]])) parent[Root(parent, j)] = Root(parent, i);
      }
    }
    std::unordered_map<size_t, std::vector<size_t>> people;
    for (size_t i = 0; i < members.size(); ++i) people[Root(parent, i)].push_back(members[i]);
    for (auto& [root, person] : people) {
      if (person.size() >= 2) groups.push_back(std::move(person));
    }
  }
  std::sort(groups.begin(), groups.end(),
            [](const std::vector<size_t>& a, const std::vector<size_t>& b) { return a.front() < b.front(); });
  return groups;
}

}  // namespace labels
