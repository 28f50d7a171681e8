#include "labsort/zip_table.h"

#include <algorithm>
#include <array>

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
  for (int64_t n = 1; n <= highest; ++n) {
    table.push_back({ZipKey(file.BytesOf(n).substr(kZip.offset, kZip.width)), static_cast<int32_t>(n)});
  }
  return table;
}

// A stable radix sort, last byte of the key first: each pass keeps the order of the one
// before among equal bytes. A byte that is the same in every entry needs no pass.
void SortByZip(std::vector<ZipEntry>& table) {
  std::vector<ZipEntry> other(table.size());
  for (int shift = 0; shift < 8 * static_cast<int>(WidthOf(Field::kZip)); shift += 8) {
    std::array<size_t, 257> start{};
    for (const ZipEntry& entry : table) ++start[(entry.key >> shift & 0xff) + 1];
    if (std::find(start.begin(), start.end(), table.size()) != start.end()) continue;
    for (size_t digit = 1; digit < start.size(); ++digit) start[digit] += start[digit - 1];
    for (const ZipEntry& entry : table) other[start[entry.key >> shift & 0xff]++] = entry;
    table.swap(other);
  }
}

std::vector<int32_t> RecordNumbers(const std::vector<ZipEntry>& table) {
  std::vector<int32_t> numbers;
  numbers.reserve(table.size());
  for (const ZipEntry& entry : table) numbers.push_back(entry.record_number);
  return numbers;
}

}  // namespace labels::labsort
