// The field entry of Add and Change: the eight field steps in order, each edited key by
// key into the field cells, with going back by the Up arrow and the fields the entry
// toggles skip. There is no key that abandons it; every run ends after its last step.
#pragma once

#include <optional>

#include "core/ports/console.h"
#include "labentry/entry_toggles.h"
#include "labentry/field_cells.h"
#include "labentry/key_wait.h"

namespace labels {

enum class FieldEnd { kDone, kUp };

class FieldEntry {
 public:
  FieldEntry(Console& console, KeyWait& keys, const EntryToggles& toggles, FieldCells& cells)
      : console_(console), keys_(keys), toggles_(toggles), cells_(cells) {}

  void Run();

  // Edits one field from its first cell; the cursor must stand on that cell.
  FieldEnd Edit(int step);
  // Redraws the field from its first column. A text field is normalised first: every cell
  // after the end marker becomes a blank.
  void ClosingRedisplay(int step);

 private:
  bool Skipped(int step) const;
  // The end of the field a key makes, if any: Enter in a text field (which writes the end
  // marker at cell p), Tab, the Up arrow after the first field.
  std::optional<FieldEnd> EndingKey(Key key, int step, int p);
  // A typed character code page 437 lacks: its transliteration typed into the cells from p,
  // said on row 24; a bell for one with none. True when the field is full.
  bool TypeTransliteration(char32_t character, int step, int& p);
  // -1 for the Left arrow, 1 for the Right arrow, else 0.
  static int ArrowMove(Key key);
  void PlaceCursor(int row, int column);

  Console& console_;
  KeyWait& keys_;
  const EntryToggles& toggles_;
  FieldCells& cells_;
};

}  // namespace labels
