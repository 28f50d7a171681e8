// The zip table of labreport: one entry per distinct zip code of the records read, holding the city state
// of the first record with that zip and the number of records with it. Entries stay in the
// order their zips first appeared until the table is sorted. The table grows as needed, so
// every zip of a list is kept.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"

namespace labels::labreport {

constexpr size_t kZipWidth = WidthOf(Field::kZip);
constexpr size_t kCityStateWidth = WidthOf(Field::kCityState);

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
  // Room for this many distinct zips (a list's record count is the most it can have), so
  // gathering a whole list moves no entry and rebuilds no index.
  void Reserve(size_t zips);

  // City order: by city state, then zip. Zip order: by zip. Bytes compare as unsigned.
  void SortByCity();
  void SortByZip();

  const std::vector<ZipEntry>& entries() const { return entries_; }

 private:
  // The slot of a zip's key: the one holding its entry, or the free one where it belongs.
  size_t SlotOf(uint64_t key) const;
  // Makes the index fit entries_ again, with room for at least `entries` of them: after a
  // sort (at the next Gather, as a report gathers nothing after its sorts), or at twice the
  // size when it fills.
  void Reindex(size_t entries);
  // Each entry's zip above its place, in zip order (fewer entries than kMostForKeys); takes
  // the index's keys, so a sort must follow.
  std::vector<uint64_t> PlacesInZipOrder();
  // Puts the entries in the given order: order[i] is the place of the entry that comes i-th.
  void PutInOrder(std::vector<uint32_t> order);

  std::vector<ZipEntry> entries_;
  // The index: each entry's zip as one number (first byte highest), and open addressing over
  // the entries (position + 1, 0 for a free slot), kept at most half full, its size a power
  // of two. Four bytes a slot, the keys beside the entries: a quarter of the pages a slot
  // holding its key would take, every one of them touched.
  std::vector<uint64_t> keys_;
  std::vector<uint32_t> slots_;
  bool sorted_since_index_ = false;
  // After SortByCity, the places of the entries in zip order, so SortByZip need not sort
  // again; empty once anything is gathered.
  std::vector<uint32_t> zip_order_;
};

}  // namespace labels::labreport
