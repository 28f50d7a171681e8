#include "labsort/zip_table.h"

#include <numeric>

#include "core/files/radix_sort.h"

namespace labels::labsort {

std::vector<uint64_t> LoadZipKeys(LabelFileReader& file, int64_t highest) {
  std::vector<uint64_t> keys;
  if (highest <= 0) return keys;
  keys.reserve(static_cast<size_t>(highest));
  constexpr FieldLayout kZip = LayoutOf(Field::kZip);
  for (int64_t n = 1; n <= highest;) {
    std::string_view records = file.RecordsFrom(n);
    for (size_t at = kZip.offset; at < records.size() && n <= highest; at += kRecordLength, ++n) {
      keys.push_back(ZipKey(records.substr(at, kZip.width)));
    }
  }
  return keys;
}

// The numbers are sorted, not the keys: each pass looks its number's key up, which keeps
// the table to one key and one number per record.
std::vector<int32_t> RecordsInZipOrder(const std::vector<uint64_t>& keys) {
  std::vector<int32_t> numbers(keys.size());
  std::iota(numbers.begin(), numbers.end(), 1);
  RadixSort(numbers, static_cast<int>(WidthOf(Field::kZip)),
            [&keys](int32_t number) { return keys[static_cast<size_t>(number) - 1]; });
  return numbers;
}

}  // namespace labels::labsort
