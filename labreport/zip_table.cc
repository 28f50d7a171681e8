#include "labreport/zip_table.h"

#include <algorithm>
#include <cstring>

namespace labels {
namespace {

template <size_t N>
void CopyPadded(std::string_view from, std::array<char, N>& to) {
  to.fill(' ');
  std::memcpy(to.data(), from.data(), std::min(from.size(), N));
}

// The zip's bytes as one number, first byte highest: keys order as the zips do.
uint64_t KeyOf(const std::array<char, kZipWidth>& zip) {
  uint64_t key = 0;
  for (char c : zip) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

}  // namespace

size_t ZipTable::SlotOf(uint64_t key) const {
  size_t mask = slots_.size() - 1;
  uint64_t hash = key * 0x9E3779B97F4A7C15u;
  size_t slot = static_cast<size_t>(hash ^ hash >> 29) & mask;
  while (slots_[slot].entry != 0 && slots_[slot].key != key) slot = (slot + 1) & mask;
  return slot;
}

void ZipTable::Reindex(size_t slot_count) {
  slots_.assign(slot_count, Slot{0, 0});
  for (size_t i = 0; i < entries_.size(); ++i) {
    uint64_t key = KeyOf(entries_[i].zip_bytes);
    slots_[SlotOf(key)] = Slot{key, static_cast<uint32_t>(i + 1)};
  }
  sorted_since_index_ = false;
}

void ZipTable::Gather(std::string_view zip, std::string_view city_state) {
  std::array<char, kZipWidth> zip_bytes;
  CopyPadded(zip, zip_bytes);
  if (slots_.size() < 2 * (entries_.size() + 1)) {
    Reindex(std::max<size_t>(1024, 2 * slots_.size()));
  } else if (sorted_since_index_) {
    Reindex(slots_.size());
  }
  uint64_t key = KeyOf(zip_bytes);
  Slot& slot = slots_[SlotOf(key)];
  if (slot.entry == 0) {
    ZipEntry& entry = entries_.emplace_back();
    entry.zip_bytes = zip_bytes;
    CopyPadded(city_state, entry.city_state_bytes);
    slot = Slot{key, static_cast<uint32_t>(entries_.size())};
  }
  ++entries_[slot.entry - 1].count;
}

// memcmp and the keys both compare bytes as unsigned char.
void ZipTable::SortByCity() {
  std::sort(entries_.begin(), entries_.end(), [](const ZipEntry& a, const ZipEntry& b) {
    int city = std::memcmp(a.city_state_bytes.data(), b.city_state_bytes.data(), kCityStateWidth);
    return city != 0 ? city < 0 : KeyOf(a.zip_bytes) < KeyOf(b.zip_bytes);
  });
  sorted_since_index_ = true;
}

void ZipTable::SortByZip() {
  std::sort(entries_.begin(), entries_.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return KeyOf(a.zip_bytes) < KeyOf(b.zip_bytes); });
  sorted_since_index_ = true;
}

}  // namespace labels
