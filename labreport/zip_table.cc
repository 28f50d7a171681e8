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

uint64_t KeyOf(const std::array<char, kZipWidth>& zip) {
  uint64_t key = 0;
  for (char c : zip) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// memcmp compares bytes as unsigned char.
template <size_t N>
int Compare(const std::array<char, N>& a, const std::array<char, N>& b) {
  return std::memcmp(a.data(), b.data(), N);
}

bool CityOrder(const ZipEntry& a, const ZipEntry& b) {
  int city = Compare(a.city_state_bytes, b.city_state_bytes);
  return city != 0 ? city < 0 : Compare(a.zip_bytes, b.zip_bytes) < 0;
}

bool ZipOrder(const ZipEntry& a, const ZipEntry& b) { return Compare(a.zip_bytes, b.zip_bytes) < 0; }

}  // namespace

void ZipTable::Gather(std::string_view zip, std::string_view city_state) {
  std::array<char, kZipWidth> zip_bytes;
  CopyPadded(zip, zip_bytes);
  auto [it, added] = index_of_zip_.try_emplace(KeyOf(zip_bytes), entries_.size());
  if (added) {
    ZipEntry& entry = entries_.emplace_back();
    entry.zip_bytes = zip_bytes;
    CopyPadded(city_state, entry.city_state_bytes);
  }
  ++entries_[it->second].count;
}

void ZipTable::SortByCity() {
  std::sort(entries_.begin(), entries_.end(), CityOrder);
  Reindex();
}

void ZipTable::SortByZip() {
  std::sort(entries_.begin(), entries_.end(), ZipOrder);
  Reindex();
}

void ZipTable::Reindex() {
  for (size_t i = 0; i < entries_.size(); ++i) index_of_zip_[KeyOf(entries_[i].zip_bytes)] = i;
}

}  // namespace labels
