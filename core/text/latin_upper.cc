/*
 * Raises each decoded letter by arithmetic on its code point, so no table or locale is needed, and
 * passes malformed bytes through unchanged.
 */
#include "core/text/latin_upper.h"

#include <optional>

#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

char32_t CapitalOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xF7 is the division sign, which sits among the small letters and has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  bool odd = c % 2 == 1;
  // Here capitals are even and the small letter follows, so odd ł-style neighbours such as 0x101
  // give 0x100.
  if ((c >= 0x100 && c <= 0x137 && odd) || (c >= 0x14A && c <= 0x177 && odd)) return c - 1;
  // Here the pairs start on an odd number: ł, 0x142, gives 0x141.
  if ((c >= 0x139 && c <= 0x148 && !odd) || (c >= 0x179 && c <= 0x17E && !odd)) return c - 1;
  return c;
}

}  // namespace

std::string LatinUpper(std::string_view utf8) {
  std::string upper;
  upper.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t start = at;
    std::optional<char32_t> code_point = NextCodePoint(utf8, at);
    if (code_point) {
      AppendUtf8(upper, CapitalOf(*code_point));
    } else {
      upper += utf8.substr(start, at - start);
    }
  }
  return upper;
}

}  // namespace labels
