// Label lists for tests: records built from their texts, written with their counter file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/label_record.h"
#include "common/testing/faulty_drives.h"

namespace labels::testing {

struct RecordTexts {
  std::string last_name;
  std::string first_name;
  std::string address1;
  std::string address2;
  std::string city_state;
  std::string zip;
  char status = kActive;
};

// The record the entry form stores for these texts (text fields with their end marker).
LabelRecord MakeRecord(const RecordTexts& texts);

// Writes B:LAB.nnn with the records and B:nnn with the next record number, records + 1.
void WriteLabelList(FaultyDrives& drives, std::string_view nnn, const std::vector<LabelRecord>& records);

}  // namespace labels::testing
