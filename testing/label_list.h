// Label lists for tests: records built from their texts, written with their counter file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"
#include "testing/faulty_drives.h"

namespace labels::testing {

// Named so that a test says which fields it fills: MakeRecord({.last = "ONE", .zip = "10001"}).
struct RecordTexts {
  std::string last = "";
  std::string first = "";
  std::string address1 = "";
  std::string address2 = "";
  std::string city_state = "";
  std::string zip = "";
  std::string area_code = "";
  std::string phone = "";
  char status = kActive;
};

// The record the entry form stores for these texts (text fields with their end marker, the
// others as typed, padded with blanks).
LabelRecord MakeRecord(const RecordTexts& texts);

// UTF-8 text as the code page 437 bytes a record holds it in; every character must have one.
std::string Cp437Bytes(std::string_view utf8);

// The records one after the other, as a label file holds them.
std::string Bytes(const std::vector<LabelRecord>& records);

// Writes B:LAB.nnn with the records and B:nnn with the next record number, records + 1.
void WriteLabelList(FaultyDrives& drives, std::string_view nnn, const std::vector<LabelRecord>& records);

}  // namespace labels::testing
