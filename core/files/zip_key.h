// A zip as one number for sorting: its five bytes, first byte highest, so comparing keys
// compares the zips byte by byte as unsigned codes (a blank before a digit). A zip shorter
// than five bytes is taken as ending in bytes 0. Example: "60601" is 0x36_30_36_30_31.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/files/label_record.h"

namespace labels {

constexpr uint64_t ZipKey(std::string_view zip) {
  uint64_t key = 0;
  for (size_t i = 0; i < WidthOf(Field::kZip); ++i)
    key = key << 8 | static_cast<unsigned char>(i < zip.size() ? zip[i] : 0);
  return key;
}

}  // namespace labels
