// What the menu knows of the label files it offers, "LAB.000" to "LAB.011" on drive B: read
// from the drive listing and the counter files, without creating or changing any file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/drives.h"

namespace labels {

constexpr int kOfferedLabelFiles = 12;

struct LabelFileStatus {
  std::string name;  // "LAB.003"
  bool exists = false;
  int64_t records = 0;                 // whole 169-byte records in the file
  std::optional<int16_t> next_record;  // the value in its counter file, when there is one
};

// Label file "LAB.NNN" for n in 0..11.
std::string OfferedLabelFileName(int n);

// The twelve offered files in order. Throws Failure when drive B cannot be read.
std::vector<LabelFileStatus> ReadLabelFileStatus(Drives& drives);

// One line of the file choice: "LAB.000   12 RECORDS   NEXT RECORD NUMBER   13".
std::string DescribeLabelFile(const LabelFileStatus& status);

}  // namespace labels
