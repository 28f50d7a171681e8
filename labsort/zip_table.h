// The sort table of labsort: the zip of every record with its record number, put into zip
// order. Sized for every record the counter can number.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/label_file_reader.h"

namespace labels::labsort {

struct ZipEntry {
  // The zip's five bytes, first byte highest: comparing keys compares the zips byte by byte
  // as unsigned codes (a blank before a digit).
  uint64_t key;
  int32_t record_number;
};

uint64_t ZipKey(std::string_view zip);

// The zips of records 1 to highest (none when highest is 0 or below), deleted ones included,
// read in order in blocks of records.
std::vector<ZipEntry> LoadZips(LabelFileReader& file, int64_t highest);

// Ascending zip, equal zips in their order in the table: exactly the order an exchange sort
// of adjacent entries gives when it swaps only strictly greater zips, reached in O(n).
void SortByZip(std::vector<ZipEntry>& table);

std::vector<int32_t> RecordNumbers(const std::vector<ZipEntry>& table);

}  // namespace labels::labsort
