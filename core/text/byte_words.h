// Eight bytes of a text looked at as one word, to pass over long runs of plain bytes without
// a test of each. Each test says whether any of the word's bytes is so, not which one:
//
//   "Main St\n"  AnyByteBelow(word, 32)  true (the line feed)
//   "Main St."   AnyByteBelow(word, 32)  false;  AnyByteIs(word, '.')  true
//   "Müller "    AnyHighByte(word)       true (ü is two bytes of 0x80 and above)
//
// FindByte says which: the first place of a byte, found so in the few bytes of a value,
// where a call of memchr costs more than the looking.
#pragma once

#include <bit>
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

// The place of the first byte of text from `from` on that is byte, or npos. Of the marks
// AnyByteBelow makes, the one of the first byte that is so is always right (a borrow runs
// only from a byte that is so towards the later ones).
inline size_t FindByte(std::string_view text, char byte, size_t from = 0) {
  size_t at = from;
  for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
    uint64_t word = WordAt(text, at) ^ (kEachByte * static_cast<unsigned char>(byte));
    uint64_t marks = (word - kEachByte) & ~word & kEachHighBit;
    if (marks == 0) continue;
    int bit = std::endian::native == std::endian::little ? std::countr_zero(marks) : std::countl_zero(marks);
    return at + static_cast<size_t>(bit) / 8;
  }
  for (; at < text.size(); ++at) {
    if (text[at] == byte) return at;
  }
  return std::string_view::npos;
}

}  // namespace labels
