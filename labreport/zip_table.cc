#include "labreport/zip_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/files/radix_sort.h"
#include "core/files/zip_key.h"

namespace labels::labreport {
namespace {

template <size_t N>
void CopyPadded(std::string_view from, std::array<char, N>& to) {
  if (from.size() >= N) {  // a record's field: one copy of known size
    std::memcpy(to.data(), from.data(), N);
    return;
  }
  to.fill(' ');
  std::memcpy(to.data(), from.data(), from.size());
}

uint64_t KeyOf(const std::array<char, kZipWidth>& zip) { return ZipKey({zip.data(), zip.size()}); }

// An entry's place rides below its zip in one number, for the entries that fit.
constexpr int kPlaceBits = 64 - 8 * kZipWidth;
constexpr uint64_t kPlaceMask = (uint64_t{1} << kPlaceBits) - 1;
constexpr size_t kMostForKeys = size_t{1} << kPlaceBits;

// A city state's bytes folded into one number, for the table of distinct cities.
uint64_t HashOfCity(const std::array<char, kCityStateWidth>& city) {
  uint64_t hash = 0;
  for (size_t at = 0; at < kCityStateWidth; at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, city.data() + at, std::min<size_t>(8, kCityStateWidth - at));
    hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
  }
  return hash ^ hash >> 29;
}

}  // namespace

size_t ZipTable::SlotOf(uint64_t key) const {
  size_t mask = slots_.size() - 1;
  uint64_t hash = key * 0x9E3779B97F4A7C15u;
  size_t slot = static_cast<size_t>(hash ^ hash >> 29) & mask;
  while (slots_[slot] != 0 && keys_[slots_[slot] - 1] != key) slot = (slot + 1) & mask;
  return slot;
}

void ZipTable::Reindex(size_t entries) {
  size_t slot_count = 1024;
  while (slot_count < 2 * (entries + 1)) slot_count *= 2;
  slots_.assign(slot_count, 0);
  keys_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    keys_[i] = KeyOf(entries_[i].zip_bytes);
    slots_[SlotOf(keys_[i])] = static_cast<uint32_t>(i + 1);
  }
  sorted_since_index_ = false;
}

void ZipTable::Reserve(size_t zips) {
  entries_.reserve(zips);
  keys_.reserve(zips);
  if (slots_.size() < 2 * (zips + 1)) Reindex(zips);
}

void ZipTable::Gather(std::string_view zip, std::string_view city_state) {
  if (!zip_order_.empty()) zip_order_.clear();
  std::array<char, kZipWidth> zip_bytes;
  CopyPadded(zip, zip_bytes);
  if (slots_.size() < 2 * (entries_.size() + 1)) {
    Reindex(2 * entries_.size());
  } else if (sorted_since_index_) {
    Reindex(entries_.size());
  }
  uint64_t key = KeyOf(zip_bytes);
  uint32_t& slot = slots_[SlotOf(key)];
  if (slot == 0) {
    ZipEntry& entry = entries_.emplace_back();
    entry.zip_bytes = zip_bytes;
    CopyPadded(city_state, entry.city_state_bytes);
    keys_.push_back(key);
    slot = static_cast<uint32_t>(entries_.size());
  }
  ++entries_[slot - 1].count;
}

// Both orders are sorted on numbers made of the bytes, first byte highest, which compare as
// the bytes do (as unsigned char), with the entry's place beside them; the entries are then
// put in that order once. Every zip is in one entry only, so neither order has ties.
void ZipTable::SortByCity() {
  if (entries_.size() >= kMostForKeys) {
    std::sort(entries_.begin(), entries_.end(), [](const ZipEntry& a, const ZipEntry& b) {
      int city = std::memcmp(a.city_state_bytes.data(), b.city_state_bytes.data(), kCityStateWidth);
      return city != 0 ? city < 0 : KeyOf(a.zip_bytes) < KeyOf(b.zip_bytes);
    });
    sorted_since_index_ = true;
    return;
  }
  // Many zips share a city: each distinct city state is compared with the others once, and
  // the entries in zip order are then counted out by the rank of their city.
  // The groups are found by open addressing over a table at most half full: the index's
  // slots, which a sort leaves to be rebuilt anyway.
  constexpr uint32_t kFree = UINT32_MAX;
  std::vector<uint64_t> in_zip_order = PlacesInZipOrder();
  std::vector<uint32_t> group_in_slot = std::exchange(slots_, {});
  size_t slot_count = std::max<size_t>(group_in_slot.size(), 1024);
  while (slot_count < 2 * entries_.size()) slot_count *= 2;
  group_in_slot.assign(slot_count, kFree);
  const size_t mask = slot_count - 1;
  std::vector<std::string_view> cities;
  std::vector<uint32_t> group(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::array<char, kCityStateWidth>& city = entries_[i].city_state_bytes;
    size_t slot = static_cast<size_t>(HashOfCity(city)) & mask;
    while (group_in_slot[slot] != kFree &&
           std::memcmp(cities[group_in_slot[slot]].data(), city.data(), kCityStateWidth) != 0)
      slot = (slot + 1) & mask;
    if (group_in_slot[slot] == kFree) {
      group_in_slot[slot] = static_cast<uint32_t>(cities.size());
      cities.push_back(entries_[i].city_state());
    }
    group[i] = group_in_slot[slot];
  }
  std::vector<uint32_t> by_city(cities.size());
  for (uint32_t g = 0; g < by_city.size(); ++g) by_city[g] = g;
  std::sort(by_city.begin(), by_city.end(), [&](uint32_t a, uint32_t b) {
    return std::memcmp(cities[a].data(), cities[b].data(), kCityStateWidth) < 0;
  });
  std::vector<uint32_t> start(cities.size() + 1);  // of each rank's run, counted below
  std::vector<uint32_t> rank(cities.size());
  for (uint32_t r = 0; r < by_city.size(); ++r) rank[by_city[r]] = r;
  for (uint32_t& g : group) {
    g = rank[g];
    ++start[g + 1];
  }
  for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<uint32_t> order(entries_.size());
  for (uint64_t word : in_zip_order) {
    const uint32_t place = static_cast<uint32_t>(word & kPlaceMask);
    order[start[group[place]]++] = place;
  }
  // The zip order is known now: kept for SortByZip, in the places the entries move to.
  std::vector<uint32_t>& moved_to = group;  // the groups are all counted out
  for (uint32_t i = 0; i < order.size(); ++i) moved_to[order[i]] = i;
  zip_order_.resize(entries_.size());
  for (size_t i = 0; i < in_zip_order.size(); ++i) zip_order_[i] = moved_to[in_zip_order[i] & kPlaceMask];
  PutInOrder(std::move(order));
}

void ZipTable::SortByZip() {
  if (entries_.size() >= kMostForKeys) {
    std::sort(entries_.begin(), entries_.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return KeyOf(a.zip_bytes) < KeyOf(b.zip_bytes); });
    sorted_since_index_ = true;
    return;
  }
  std::vector<uint32_t> order = std::exchange(zip_order_, {});
  if (order.size() != entries_.size()) {
    order.clear();
    order.reserve(entries_.size());
    for (uint64_t word : PlacesInZipOrder()) order.push_back(static_cast<uint32_t>(word & kPlaceMask));
  }
  PutInOrder(std::move(order));
}

std::vector<uint64_t> ZipTable::PlacesInZipOrder() {
  // The index's keys become the words when they are still those of the entries' places.
  std::vector<uint64_t> words = sorted_since_index_ ? std::vector<uint64_t>{} : std::exchange(keys_, {});
  if (words.size() != entries_.size()) {
    words.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) words[i] = KeyOf(entries_[i].zip_bytes);
  }
  for (size_t i = 0; i < entries_.size(); ++i) words[i] = words[i] << kPlaceBits | i;
  RadixSortByHighBytes(words, kPlaceBits, kZipWidth);
  return words;
}

// In place, one cycle of the permutation at a time: no second table is made.
void ZipTable::PutInOrder(std::vector<uint32_t> order) {
  constexpr uint32_t kDone = UINT32_MAX;
  for (uint32_t first = 0; first < order.size(); ++first) {
    if (order[first] == kDone) continue;
    ZipEntry held = entries_[first];
    uint32_t at = first;
    for (;;) {
      const uint32_t from = std::exchange(order[at], kDone);
      if (from == first) break;
      entries_[at] = entries_[from];
      at = from;
    }
    entries_[at] = held;
  }
  sorted_since_index_ = true;
}

}  // namespace labels::labreport
