// The eight entry fields of the form, in entry order, with the record field each one fills
// and the box it is shown in.
#pragma once

#include <array>

#include "core/files/label_record.h"

namespace labels {

struct EntryField {
  Field field;
  int width;
  int row;
  int column;  // first column of the box
  bool text;   // a text field (Enter writes the end marker, the redisplay normalises)
};

constexpr int kEntryFieldCount = 8;

// Positions in entry order.
enum EntryStep {
  kLastNameStep,
  kFirstNameStep,
  kAddress1Step,
  kAddress2Step,
  kCityStateStep,
  kZipStep,
  kAreaCodeStep,
  kPhoneStep,
};

const EntryField& EntryFieldAt(int step);

}  // namespace labels
