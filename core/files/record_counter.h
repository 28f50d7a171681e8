// The record counter file: one number, the next record number. Bytes 0 and 1 of the file
// hold it as a 16-bit signed integer, least significant byte first. labentry writes record 1
// with a record length of 128 bytes (the number, then 126 filler bytes); readers look at
// bytes 0 and 1 only. A file shorter than 2 bytes, or none at all, reads as 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ports/drives.h"

namespace labels {

constexpr size_t kCounterRecordLength = 128;

// The counter file's name: "B:" and characters 5 to 7 of a bare name ("LAB.011" gives
// "B:011"), as many of them as exist.
std::string CounterNameFromBareName(std::string_view label_file_name);
// The same from a name with its drive: characters 7 to 9 ("B:LAB.011" gives "B:011").
std::string CounterNameFromDriveName(std::string_view label_file_name);

// The 128-byte record that stores value.
std::string EncodeCounterRecord(int16_t value);
// The value in the first bytes of a counter file; 0 when fewer than 2.
int16_t DecodeCounter(std::string_view bytes);

class CounterFile {
 public:
  // Opens for random access; a missing file is created empty, as the counter's first use.
  static CounterFile Open(Drives& drives, std::string_view name);

  int16_t Read();
  // Writes record 1 (128 bytes) and forces it to the disk.
  void Write(int16_t value);
  void Close() { file_->Close(); }
  const std::string& name() const { return file_->name(); }

 private:
  explicit CounterFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
  std::unique_ptr<File> file_;
};

// What labprint, labreport and labsort do: open, read, close.
int16_t ReadCounter(Drives& drives, std::string_view name);

}  // namespace labels
