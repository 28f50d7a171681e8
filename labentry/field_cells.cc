/*
 * Copies field bytes from a record into the cells, and from the cells into a record or onto the
 * screen.
 */
#include "labentry/field_cells.h"

#include <string>

namespace labels {

void FieldCells::LoadField(int step, const LabelRecord& record) {
  const EntryField& entry = EntryFieldAt(step);
  std::string_view bytes = record.Get(entry.field);
  for (int p = 1; p <= entry.width; ++p) At(step, p) = static_cast<uint8_t>(bytes[static_cast<size_t>(p - 1)]);
}

void FieldCells::StoreInto(LabelRecord& record) const {
  for (int step = 0; step < kEntryFieldCount; ++step) {
    const EntryField& entry = EntryFieldAt(step);
    char* field = record.data() + LayoutOf(entry.field).offset;
    for (int p = 1; p <= entry.width; ++p) {
      // The test is for a set cell, not a nonzero byte, so a stored zero is copied too.
      if (const FieldCell& cell = At(step, p)) field[p - 1] = static_cast<char>(*cell);
    }
  }
}

void FieldCells::Show(Console& console, int step) const {
  const EntryField& entry = EntryFieldAt(step);
  std::string text;
  for (int p = 1; p <= entry.width; ++p) {
    // Gaps close up: two unset cells, then A and B, give AB.
    if (const FieldCell& cell = At(step, p)) text += static_cast<char>(*cell);
  }
  console.Write(text);
}

}  // namespace labels
