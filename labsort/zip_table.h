// The sort table of labsort: the zip of every record as a key, and the record numbers put
// into zip order. Sized for every record the list holds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/files/label_file_reader.h"
#include "core/files/zip_key.h"

namespace labels::labsort {

// The zip keys of records 1 to highest (none when highest is 0 or below), deleted ones
// included, read in order in blocks of records: element n - 1 is record n's.
std::vector<uint64_t> LoadZipKeys(LabelFileReader& file, int64_t highest);

// The record numbers 1 to keys.size() in ascending zip, equal zips in record order: exactly
// the order an exchange sort of adjacent entries gives when it swaps only strictly greater
// zips, reached in O(n).
std::vector<int32_t> RecordsInZipOrder(const std::vector<uint64_t>& keys);

}  // namespace labels::labsort
