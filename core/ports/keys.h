// The keys of the PC keyboard as the programs see them, and the one home of their codes.
#pragma once

#include <cstdint>

namespace labels {

// One key: a plain character, or an extended key (the PC's character 0 followed by the key's
// code), or a typed character that code page 437 lacks (code 0 and the character: only a
// field of the entry form takes it, as its transliteration, transliteration.h).
struct Key {
  uint8_t code = 0;
  bool extended = false;
  char32_t lacking = 0;
  bool operator==(const Key&) const = default;
};

constexpr Key Plain(uint8_t code) { return Key{code, false}; }
constexpr Key Extended(uint8_t code) { return Key{code, true}; }
constexpr Key Lacking(char32_t character) { return Key{0, false, character}; }

// Plain key values.
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyEscape = 27;
// Extended key codes.
constexpr uint8_t kKeyAltEscape = 1;
constexpr uint8_t kKeyCtrlAt = 3;
constexpr uint8_t kKeyAltBackspace = 14;
constexpr uint8_t kKeyShiftTab = 15;
constexpr uint8_t kKeyAltEnter = 28;
constexpr uint8_t kKeyF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kKeyF10 = 68;
constexpr uint8_t kKeyHome = 71;
constexpr uint8_t kKeyUp = 72;
constexpr uint8_t kKeyPageUp = 73;
constexpr uint8_t kKeyLeft = 75;
constexpr uint8_t kKeyRight = 77;
constexpr uint8_t kKeyEnd = 79;
constexpr uint8_t kKeyDown = 80;
constexpr uint8_t kKeyPageDown = 81;
constexpr uint8_t kKeyInsert = 82;
constexpr uint8_t kKeyDelete = 83;
constexpr uint8_t kKeyF11 = 133;
constexpr uint8_t kKeyF12 = 134;
constexpr uint8_t kKeyAltTab = 165;

}  // namespace labels
