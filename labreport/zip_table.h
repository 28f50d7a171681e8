// The zip table: one entry per distinct zip code of the records read, holding the city state
// of the first record with that zip and the number of records with it. Entries stay in the
// order their zips first appeared until the table is sorted.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace labels {

struct ZipEntry {
  std::string zip;         // 5 bytes, as stored
  std::string city_state;  // 31 bytes, as stored, end marker and blanks included
  int count = 0;
};

class ZipTable {
 public:
  // Counts one record under its zip; a zip seen for the first time brings a new entry with
  // this record's city state. The table grows as needed, so every zip is kept.
  void Gather(std::string_view zip, std::string_view city_state);

  // City order: by city state, then zip. Zip order: by zip. Bytes compare as unsigned.
  void SortByCity();
  void SortByZip();

  const std::vector<ZipEntry>& entries() const { return entries_; }

 private:
  void Reindex();

  std::vector<ZipEntry> entries_;
  std::unordered_map<std::string, size_t> index_of_zip_;  // zip -> position in entries_
};

}  // namespace labels
