#include "labreport/zip_table.h"

#include <algorithm>
#include <tuple>

namespace labels {
namespace {

// std::string compares through char_traits<char>, which orders bytes as unsigned char.
bool CityOrder(const ZipEntry& a, const ZipEntry& b) {
  return std::tie(a.city_state, a.zip) < std::tie(b.city_state, b.zip);
}

bool ZipOrder(const ZipEntry& a, const ZipEntry& b) { return a.zip < b.zip; }

}  // namespace

void ZipTable::Gather(std::string_view zip, std::string_view city_state) {
  auto [it, added] = index_of_zip_.try_emplace(std::string(zip), entries_.size());
  if (added) entries_.push_back({std::string(zip), std::string(city_state), 0});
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
  for (size_t i = 0; i < entries_.size(); ++i) index_of_zip_[entries_[i].zip] = i;
}

}  // namespace labels
