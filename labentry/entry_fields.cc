/*
 * Holds the form's table of fields and hands out its entries by step, with each width checked
 * against the record's at compile time.
 */
#include "labentry/entry_fields.h"

namespace labels {
namespace {

constexpr std::array<EntryField, kEntryFieldCount> kEntryFields = {{
    {Field::kLastName, 13, 6, 20, true},
    {Field::kFirstName, 27, 6, 34, true},
    {Field::kAddress1, 41, 7, 20, true},
    {Field::kAddress2, 41, 8, 20, true},
    {Field::kCityState, 31, 9, 20, true},
    {Field::kZip, 5, 9, 68, false},
    {Field::kAreaCode, 3, 11, 20, false},
    {Field::kPhoneNumber, 7, 11, 24, false},
}};

static_assert([] {
  for (const EntryField& entry : kEntryFields) {
    if (static_cast<size_t>(entry.width) != WidthOf(entry.field)) return false;
  }
  return true;
}());

}  // namespace

// A step outside 0 to 7 throws std::out_of_range; a negative one becomes a huge index first.
const EntryField& EntryFieldAt(int step) { return kEntryFields.at(static_cast<size_t>(step)); }

}  // namespace labels
