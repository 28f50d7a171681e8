// UTF-8 text, read one code point at a time: the outside files lablist reads are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace labels {

// The code point at text[at], moving at past it; nothing (and at past one byte) for a byte
// that does not begin a well-formed sequence (overlong forms and surrogates included).
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at);
// How many code points the bytes hold (a malformed byte counts as one).
size_t CodePointCount(std::string_view text);

// "U+001B", as messages name a code point.
std::string CodePointName(char32_t code_point);
// A C0 or C1 control character, or DEL: never text to store or print.
bool IsControlCharacter(char32_t code_point);

}  // namespace labels
