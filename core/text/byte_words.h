// Eight bytes of a text looked at as one word, to pass over long runs of plain bytes without
// a test of each. Each test says whether any of the word's bytes is so, not which one:
//
//   "Main St\n"  AnyByteBelow(word, 32)  true (the line feed)
//   "Main St."   AnyByteBelow(word, 32)  false;  AnyByteIs(word, '.')  true
//   "Müller "    AnyHighByte(word)       true (ü is two bytes of 0x80 and above)
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace labels {

inline uint64_t WordAt(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

inline constexpr uint64_t kEachByte = 0x0101010101010101, kEachHighBit = 0x8080808080808080;

inline bool AnyHighByte(uint64_t word) { return (word & kEachHighBit) != 0; }

// limit at most 128.
inline bool AnyByteBelow(uint64_t word, unsigned char limit) {
  return ((word - kEachByte * limit) & ~word & kEachHighBit) != 0;
}

inline bool AnyByteIs(uint64_t word, unsigned char byte) { return AnyByteBelow(word ^ (kEachByte * byte), 1); }

}  // namespace labels
