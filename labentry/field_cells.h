// The form's field cells: one cell per byte of the eight entry fields. A cell is unset or
// holds one byte. The cells live for the whole run and are never cleared as a whole, so an
// Add starts from what the previous Add, Change or Fetch left in them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/files/label_record.h"
#include "core/ports/console.h"
#include "labentry/entry_fields.h"

namespace labels {

using FieldCell = std::optional<uint8_t>;

class FieldCells {
 public:
  static constexpr int kMaxWidth = 41;

  // Cell p (from 1) of the field at step.
  FieldCell& At(int step, int p) { return cells_[static_cast<size_t>(step)][static_cast<size_t>(p - 1)]; }
  const FieldCell& At(int step, int p) const { return cells_[static_cast<size_t>(step)][static_cast<size_t>(p - 1)]; }

  // Sets every cell of the field from the record's bytes.
  void LoadField(int step, const LabelRecord& record);
  // Copies every set cell into its byte of the record; an unset cell leaves its byte.
  void StoreInto(LabelRecord& record) const;
  // Writes the field's cells at the cursor; an unset cell writes nothing and the cursor
  // does not move for it.
  void Show(Console& console, int step) const;

 private:
  std::array<std::array<FieldCell, kMaxWidth>, kEntryFieldCount> cells_{};
};

}  // namespace labels
