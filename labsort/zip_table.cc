#include "labsort/zip_table.h"

#include <algorithm>

namespace labels {

std::vector<ZipEntry> LoadZips(LabelFile& file, int64_t highest) {
  std::vector<ZipEntry> table;
  if (highest <= 0) return table;
  table.reserve(static_cast<size_t>(highest));
  for (int64_t n = 1; n <= highest; ++n) {
    LabelRecord record = file.Read(n);
    ZipEntry entry{};
    std::string_view zip = record.Get(Field::kZip);
    std::copy(zip.begin(), zip.end(), entry.zip.begin());
    entry.record_number = static_cast<int32_t>(n);
    table.push_back(entry);
  }
  return table;
}

void SortByZip(std::vector<ZipEntry>& table) {
  std::stable_sort(table.begin(), table.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.zip < b.zip; });
}

std::vector<int32_t> RecordNumbers(const std::vector<ZipEntry>& table) {
  std::vector<int32_t> numbers;
  numbers.reserve(table.size());
  for (const ZipEntry& entry : table) numbers.push_back(entry.record_number);
  return numbers;
}

}  // namespace labels
