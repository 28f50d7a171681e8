#include "core/postal/mailing_groups.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <unordered_map>

#include "core/files/list_entry.h"
#include "core/postal/address_standard.h"
#include "core/postal/contact_match.h"
#include "core/text/cp437.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

std::string FoldedName(const LabelRecord& record, Field field) {
  std::string folded = FoldedWords(ExportText(record, field));
  folded.erase(std::remove(folded.begin(), folded.end(), ' '), folded.end());
  return folded;
}

// Whether a field's bytes show a letter or digit (any glyph beyond ASCII counts as a letter).
bool HasWord(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    char32_t glyph = GlyphOf(static_cast<uint8_t>(c));
    return glyph >= 128 || std::isalnum(static_cast<int>(glyph));
  });
}

struct Named {
  std::string last, first;  // folded
  int letter;               // the first name's first byte, -1 for none
  size_t index;
};

void AddGroup(const Named* from, const Named* to, std::vector<std::vector<size_t>>& groups) {
  if (to - from < 2) return;
  std::vector<size_t>& group = groups.emplace_back();
  for (const Named* named = from; named != to; ++named) group.push_back(named->index);
  std::sort(group.begin(), group.end());
}

// Records of one last name and one first letter: an initial joins them all, else each first
// name is a person.
void AddPeopleOfLetter(const Named* from, const Named* to, std::vector<std::vector<size_t>>& groups) {
  if (std::any_of(from, to, [](const Named& named) { return named.first.size() == 1; })) {
    AddGroup(from, to, groups);
    return;
  }
  while (from != to) {
    const Named* end = std::find_if(from, to, [&](const Named& named) { return named.first != from->first; });
    AddGroup(from, end, groups);
    from = end;
  }
}

// The people among the records of one address, each of two or more records, added to groups.
// SamePerson joins records of one last name whose first names are equal or one the initial of
// the other, and the groups are what those joins make. Each record's names are folded once
// and the records sorted by them, so the work grows with the records, not with their pairs.
void AddPeople(const std::vector<LabelRecord>& records, const std::vector<size_t>& members,
               std::vector<std::vector<size_t>>& groups) {
  std::vector<Named> named;
  named.reserve(members.size());
  for (size_t i : members) {
    std::string last = FoldedName(records[i], Field::kLastName);
    if (last.empty()) continue;
    std::string first = FoldedName(records[i], Field::kFirstName);
    int letter = first.empty() ? -1 : static_cast<unsigned char>(first[0]);
    named.push_back({std::move(last), std::move(first), letter, i});
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return std::tie(a.last, a.letter, a.first, a.index) < std::tie(b.last, b.letter, b.first, b.index);
  });
  const Named* end = named.data() + named.size();
  for (const Named* from = named.data(); from != end;) {
    const Named* to = std::find_if(
        from, end, [&](const Named& other) { return other.last != from->last || other.letter != from->letter; });
    AddPeopleOfLetter(from, to, groups);
    from = to;
  }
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
    if (!HasWord(TextOf(records[i].Get(Field::kAddress1))) && !HasWord(TextOf(records[i].Get(Field::kAddress2)))) {
      continue;
    }
    auto [it, fresh] = chains.try_emplace(AddressKeyOf(records[i], StandardAddressForms()), Chain{i, i});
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
    } else {
      AddPeople(records, members, groups);
    }
  }
  std::sort(groups.begin(), groups.end(),
            [](const std::vector<size_t>& a, const std::vector<size_t>& b) { return a.front() < b.front(); });
  return groups;
}

}  // namespace labels
