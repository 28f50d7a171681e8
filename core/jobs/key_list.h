// The zip order of a print run: the record numbers read from SRTLAB.KEY, by position from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace labels {

class KeyList {
 public:
  explicit KeyList(std::vector<int32_t> records) : records_(std::move(records)) {}

  int64_t size() const { return static_cast<int64_t>(records_.size()); }
  // The record at position 1 to size().
  int32_t RecordAt(int64_t position) const { return records_.at(static_cast<size_t>(position - 1)); }
  // The first position that holds the record, searching only the entries read.
  std::optional<int64_t> PositionOf(int64_t record) const;

 private:
  std::vector<int32_t> records_;
};

}  // namespace labels
