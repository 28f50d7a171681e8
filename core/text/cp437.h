// The IBM PC character set: the glyph of every byte 0-255 as the PC showed it (bytes 0-31 and
// 127 as their symbols, 128-255 as code page 437), and the way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace labels {

// The Unicode code point that shows byte on the screen. Byte 0 shows as a blank.
char32_t GlyphOf(uint8_t byte);
// The byte whose glyph is code_point (a few look-alikes, such as Greek beta for the sharp s,
// count too); nothing when the PC has no such character.
std::optional<uint8_t> ByteOf(char32_t code_point);
// The glyph of byte as UTF-8.
std::string Utf8Of(uint8_t byte);
// The same from a table of the 256 made once.
std::string_view Utf8ViewOf(uint8_t byte);
// Appends a code point of the Basic Multilingual Plane (all the glyphs) as UTF-8.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace labels
