/*
 * Runs the field entry as a walk over the steps: Run places the cursor, Edit turns keys into cell
 * bytes until something ends the field, and ClosingRedisplay tidies and redraws it. The Up arrow
 * is the one end that skips the redisplay and goes back a step. Edit keeps the cell index p in
 * step with the screen cursor, so a key that moves one must move the other. Toggles are looked at
 * on every step, so one flipped during a field counts from the next step on.
 */
#include "labentry/field_entry.h"

#include <cstdio>
#include <optional>
#include <string>

#include "core/text/transliteration.h"
#include "labentry/entry_form.h"

namespace labels {

void FieldEntry::Run() {
  int step = kLastNameStep;
  while (step < kEntryFieldCount) {
    // The phone fields belong to the entry only while CAPTURE PHONE# is on; the look is
    // made again when the Up arrow comes back from the phone number.
    if (step == kAreaCodeStep && !toggles_.on(Toggle::kCapturePhone)) return;
    const EntryField& entry = EntryFieldAt(step);
    console_.Locate(entry.row, entry.column);
    console_.ShowCursor(true);
    // A skipped field takes no key but is still redrawn. EndingKey gives no kUp in the last name,
    // so step cannot fall below it.
    if (!Skipped(step) && Edit(step) == FieldEnd::kUp) {
      --step;
      continue;
    }
    ClosingRedisplay(step);
    ++step;
  }
}

bool FieldEntry::Skipped(int step) const {
  switch (step) {
    case kAddress1Step:
      return toggles_.on(Toggle::kSameAdd1);
    case kAddress2Step:
      return toggles_.on(Toggle::kSameAdd2);
    case kCityStateStep:
    case kZipStep:
    case kAreaCodeStep:
      return toggles_.on(Toggle::kSameCityStateZip);
    default:
      return false;
  }
}

FieldEnd FieldEntry::Edit(int step) {
  const EntryField& entry = EntryFieldAt(step);
  int p = 1;
  for (;;) {  // each pass waits for one key
    const int row = console_.CursorRow();
    const int column = console_.CursorColumn();
    Key key = keys_.ForEntry(row, column);
    // This test comes after the wait, so the key just read is dropped and only serves to end the
    // field.
    if (p > entry.width) return FieldEnd::kDone;  // the Right arrow left the last cell
    if (column < entry.column) {                  // the Left arrow left the first cell
      PlaceCursor(row, column + 1);
      // p was 0 here, and At would index before the field's first cell.
      p = 1;
    } else if (std::optional<FieldEnd> end = EndingKey(key, step, p)) {
      return *end;
    } else if (int move = ArrowMove(key)) {
      PlaceCursor(row, column + move);
      p += move;
    } else if (key.lacking) {
      if (TypeTransliteration(key.lacking, step, p)) return FieldEnd::kDone;
    } else if (key.extended || key.code < 32) {  // no other key acts in a field
      PlaceCursor(row, column);
    } else {
      cells_.At(step, p) = key.code;
      console_.Write(std::string(1, static_cast<char>(key.code)));
      if (++p > entry.width) return FieldEnd::kDone;
    }
  }
}

bool FieldEntry::TypeTransliteration(char32_t character, int step, int& p) {
  const std::string bytes = TypedFormOf(character);
  if (bytes.empty()) {
    console_.Beep();
    PlaceCursor(console_.CursorRow(), console_.CursorColumn());
    return false;
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  int row = console_.CursorRow(), column = console_.CursorColumn();
  ShowNote(console_, std::string(code) + " IS NOT IN THE PC CHARACTER SET: STORED AS " + bytes);
  // Row 24 was just written, so the cursor must return to the field before the bytes are.
  PlaceCursor(row, column);
  for (char byte : bytes) {
    cells_.At(step, p) = static_cast<uint8_t>(byte);
    console_.Write(std::string(1, byte));
    // Bytes that no longer fit are dropped: oe typed in the last cell stores just the o.
    if (++p > EntryFieldAt(step).width) return true;
  }
  return false;
}

std::optional<FieldEnd> FieldEntry::EndingKey(Key key, int step, int p) {
  if (key.code == kKeyEnter && EntryFieldAt(step).text) {
    cells_.At(step, p) = static_cast<uint8_t>(kEndMarker);
    return FieldEnd::kDone;
  }
  if (key.code == kKeyTab) return FieldEnd::kDone;
  if (key.extended && key.code == kKeyUp && step != kLastNameStep) return FieldEnd::kUp;
  return std::nullopt;
}

int FieldEntry::ArrowMove(Key key) {
  if (key.extended && key.code == kKeyLeft) return -1;
  if (key.extended && key.code == kKeyRight) return 1;
  return 0;
}

void FieldEntry::PlaceCursor(int row, int column) {
  console_.Locate(row, column);
  console_.ShowCursor(true);
}

void FieldEntry::ClosingRedisplay(int step) {
  const EntryField& entry = EntryFieldAt(step);
  console_.Locate(entry.row, entry.column);
  console_.ShowCursor(true);
  if (entry.text) {
    bool marker_met = false;
    for (int p = 1; p <= entry.width; ++p) {
      FieldCell& cell = cells_.At(step, p);
      // Blanking comes before the marker test, so the marker stays and AB*CD becomes AB* and
      // blanks.
      if (marker_met) cell = static_cast<uint8_t>(' ');
      if (cell == static_cast<uint8_t>(kEndMarker)) marker_met = true;
    }
  }
  cells_.Show(console_, step);
}

}  // namespace labels
