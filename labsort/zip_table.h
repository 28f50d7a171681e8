// The sort table of labsort: the zip of every record with its record number, put into zip
// order. Sized for every record the counter can number.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/label_file.h"

namespace labels {

struct ZipEntry {
  std::array<unsigned char, 5> zip;
  int32_t record_number;
};

// The zips of records 1 to highest (none when highest is 0 or below), deleted ones included.
std::vector<ZipEntry> LoadZips(LabelFile& file, int64_t highest);

// Ascending zip, the bytes compared as unsigned codes (a blank before a digit); equal zips
// keep their record order. This is exactly the order an exchange sort of adjacent entries
// gives when it swaps only strictly greater zips, reached in O(n log n).
void SortByZip(std::vector<ZipEntry>& table);

std::vector<int32_t> RecordNumbers(const std::vector<ZipEntry>& table);

}  // namespace labels
