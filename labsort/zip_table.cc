#include "labsort/zip_table.h"

#include <algorithm>

namespace labels {
namespace {

constexpr int64_t kRecordsPerRead = 512;

}  // namespace

uint64_t ZipKey(std::string_view zip) {
  uint64_t key = 0;
  for (size_t i = 0; i < WidthOf(Field::kZip); ++i) key = key << 8 | static_cast<unsigned char>(i < zip.size() ? zip[i] : 0);
  return key;
}

std::vector<ZipEntry> LoadZips(LabelFile& file, int64_t highest) {
  std::vector<ZipEntry> table;
  if (highest <= 0) return table;
  table.reserve(static_cast<size_t>(highest));
  for (int64_t first = 1; first <= highest; first += kRecordsPerRead) {
    std::vector<LabelRecord> records = file.ReadRecords(first, std::min(kRecordsPerRead, highest - first + 1));
    for (const LabelRecord& record : records) {
      table.push_back({ZipKey(record.Get(Field::kZip)), static_cast<int32_t>(first) + static_cast<int32_t>(&record - records.data())});
    }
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

}  // namespace labels
