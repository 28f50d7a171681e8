#include "labsort/zip_table.h"

#include <algorithm>

namespace labels::labsort {

uint64_t ZipKey(std::string_view zip) {
  uint64_t key = 0;
  for (size_t i = 0; i < WidthOf(Field::kZip); ++i) key = key << 8 | static_cast<unsigned char>(i < zip.size() ? zip[i] : 0);
  return key;
}

std::vector<ZipEntry> LoadZips(LabelFileReader& file, int64_t highest) {
  std::vector<ZipEntry> table;
  if (highest <= 0) return table;
  table.reserve(static_cast<size_t>(highest));
  for (int64_t n = 1; n <= highest; ++n) {
    table.push_back({ZipKey(file.Read(n).Get(Field::kZip)), static_cast<int32_t>(n)});
  }
  return table;
}

void SortByZip(std::vector<ZipEntry>& table) {
  std::stable_sort(table.begin(), table.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.key < b.key; });
}

std::vector<int32_t> RecordNumbers(const std::vector<ZipEntry>& table) {
  std::vector<int32_t> numbers;
  numbers.reserve(table.size());
  for (const ZipEntry& entry : table) numbers.push_back(entry.record_number);
  return numbers;
}

}  // namespace labels::labsort
