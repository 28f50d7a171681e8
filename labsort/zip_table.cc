#include "labsort/zip_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace labels {

uint64_t ZipKey(std::string_view zip) {
  uint64_t key = 0;
  for (size_t i = 0; i < WidthOf(Field::kZip); ++i) key = key << 8 | static_cast<unsigned char>(i < zip.size() ? zip[i] : 0);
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

// A stable radix sort, last byte of the key first: each pass keeps the order of the one
// before among equal bytes. A byte that is the same in every entry needs no pass. The passes
// move one word per entry, the key above the record number; a table whose keys or numbers
// do not fit in it is sorted by comparisons instead.
void SortByZip(std::vector<ZipEntry>& table) {
  constexpr int kKeyBytes = static_cast<int>(WidthOf(Field::kZip));
  constexpr int kNumberBits = 64 - 8 * kKeyBytes;
  constexpr int64_t kNumberLimit = int64_t{1} << kNumberBits;
  auto fits = [](const ZipEntry& e) { return e.key >> (8 * kKeyBytes) == 0 && e.record_number >= 0 && e.record_number < kNumberLimit; };
  if (!std::all_of(table.begin(), table.end(), fits)) {
    std::stable_sort(table.begin(), table.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.key < b.key; });
    return;
  }
  std::vector<uint64_t> words(table.size()), other(table.size());
  std::array<std::array<uint32_t, 256>, kKeyBytes> counts{};
  for (size_t i = 0; i < table.size(); ++i) {
    const uint64_t key = table[i].key;
    words[i] = key << kNumberBits | static_cast<uint64_t>(table[i].record_number);
    for (int byte = 0; byte < kKeyBytes; ++byte) ++counts[byte][key >> (8 * byte) & 0xff];
  }
  for (int byte = 0; byte < kKeyBytes; ++byte) {
    std::array<uint32_t, 256>& start = counts[byte];
    if (std::find(start.begin(), start.end(), table.size()) != start.end()) continue;
    uint32_t sum = 0;
    for (uint32_t& count : start) sum += std::exchange(count, sum);
    const int shift = kNumberBits + 8 * byte;
    for (uint64_t word : words) other[start[word >> shift & 0xff]++] = word;
    words.swap(other);
  }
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

}  // namespace labels
