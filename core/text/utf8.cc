/*
 * Decodes UTF-8 strictly and describes code points. The caller loops while at is inside the text;
 * NextCodePoint moves at forward even on failure, so such loops end.
 */
#include "core/text/utf8.h"

namespace labels {

std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
  int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF5) return std::nullopt;
  // The mask keeps the lead's payload bits: for é, C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is
  // 0xE9.
  char32_t code_point = lead & (0x3F >> extra);
  size_t start = at;
  for (int i = 0; i < extra; ++i) {
    if (start + i >= text.size() || (byte(start + i) & 0xC0) != 0x80) return std::nullopt;
    code_point = code_point << 6 | (byte(start + i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code_point < kSmallest[extra] || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point < 0xE000)) {
    return std::nullopt;
  }
  // Only success skips the continuation bytes; after a failure they are read again one by one.
  at = start + extra;
  return code_point;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) NextCodePoint(text, at);
  return count;
}

std::string CodePointName(char32_t code_point) {
  std::string name = "U+";
  // At least four digits, more as needed: 0x1F600 gives "U+1F600".
  int digits = 4;
  while (digits < 8 && code_point >> (4 * digits) != 0) ++digits;
  for (int digit = digits - 1; digit >= 0; --digit) name += "0123456789ABCDEF"[code_point >> (4 * digit) & 0xF];
  return name;
}

bool IsControlCharacter(char32_t code_point) {
  return code_point < 32 || code_point == 127 || (code_point >= 0x80 && code_point < 0xA0);
}

}  // namespace labels
