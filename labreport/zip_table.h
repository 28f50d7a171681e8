// The zip table: one entry per distinct zip code of the records read, holding the city state
// of the first record with that zip and the number of records with it. Entries stay in the
// order their zips first appeared until the table is sorted. The table grows as needed, so
// every zip of a list is kept.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace labels {

constexpr size_t kZipWidth = 5;
constexpr size_t kCityStateWidth = 31;

struct ZipEntry {
  std::array<char, kZipWidth> zip_bytes;               // as stored
  std::array<char, kCityStateWidth> city_state_bytes;  // as stored, end marker and blanks included
  int count = 0;

  std::string_view zip() const { return {zip_bytes.data(), zip_bytes.size()}; }
  std::string_view city_state() const { return {city_state_bytes.data(), city_state_bytes.size()}; }
};

class ZipTable {
 public:
  // Counts one record under its zip; a zip seen for the first time brings a new entry with
  // this record's city state. Both are the record's fields, 5 and 31 bytes.
  void Gather(std::string_view zip, std::string_view city_state);

  // City order: by city state, then zip. Zip order: by zip. Bytes compare as unsigned.
  void SortByCity();
  void SortByZip();

  const std::vector<ZipEntry>& entries() const { return entries_; }

 private:
  void Reindex();

  std::vector<ZipEntry> entries_;
  std::unordered_map<uint64_t, size_t> index_of_zip_;  // zip bytes as a number -> position
};

}  // namespace labels
