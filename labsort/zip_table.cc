#include "labsort/zip_table.h"

#include <algorithm>

#include "common/radix_sort.h"

namespace labels::labsort {

uint64_t ZipKey(std::string_view zip) {
  uint64_t key = 0;
  for (size_t i = 0; i < WidthOf(Field::kZip); ++i)
    key = key << 8 | static_cast<unsigned char>(i < zip.size() ? zip[i] : 0);
  return key;
}

std::vector<ZipEntry> LoadZips(LabelFileReader& file, int64_t highest) {
  std::vector<ZipEntry> table;
  if (highest <= 0) return table;
  table.reserve(static_cast<size_t>(highest));
  constexpr FieldLayout kZip = LayoutOf(Field::kZip);
  for (int64_t n = 1; n <= highest;) {
    std::string_view records = file.RecordsFrom(n);
    for (size_t at = kZip.offset; at < records.size() && n <= highest; at += kRecordLength, ++n) {
      table.push_back({ZipKey(records.substr(at, kZip.width)), static_cast<int32_t>(n)});
    }
  }
  return table;
}

// A radix sort of one word per entry, the key above the record number; a table whose keys or
// numbers do not fit in it is sorted by comparisons instead.
void SortByZip(std::vector<ZipEntry>& table) {
  constexpr int kKeyBytes = static_cast<int>(WidthOf(Field::kZip));
  constexpr int kNumberBits = 64 - 8 * kKeyBytes;
  constexpr int64_t kNumberLimit = int64_t{1} << kNumberBits;
  auto fits = [](const ZipEntry& e) {
    return e.key >> (8 * kKeyBytes) == 0 && e.record_number >= 0 && e.record_number < kNumberLimit;
  };
  if (!std::all_of(table.begin(), table.end(), fits)) {
    std::stable_sort(table.begin(), table.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.key < b.key; });
    return;
  }
  std::vector<uint64_t> words(table.size());
  for (size_t i = 0; i < table.size(); ++i)
    words[i] = table[i].key << kNumberBits | static_cast<uint64_t>(table[i].record_number);
  RadixSortByHighBytes(words, kNumberBits, kKeyBytes);
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = {words[i] >> kNumberBits, static_cast<int32_t>(words[i] & (kNumberLimit - 1))};
  }
}

std::vector<int32_t> RecordNumbers(const std::vector<ZipEntry>& table) {
  std::vector<int32_t> numbers;
  numbers.reserve(table.size());
  for (const ZipEntry& entry : table) numbers.push_back(entry.record_number);
  return numbers;
}

}  // namespace labels::labsort
