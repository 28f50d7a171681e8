/*
 * Turns the bytes of a file into UTF-8 and records what went wrong on the way. DecodeText tries
 * the choices in order, and the first that fits returns: the named encoding, a UTF-16 mark, UTF-8
 * with or without its mark, and last Windows-1252. The text is filled in even when a problem is
 * recorded, so a caller has to look at problems to know whether it is whole.
 */
#include "lablist/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/text/byte_words.h"
#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The characters of the bytes 0x80-0x9F; the rest of Windows-1252 is Latin-1.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

// Any code point as UTF-8 (cp437.h's AppendUtf8 holds to the Basic Multilingual Plane).
void AppendCodePoint(std::string& out, char32_t c) {
  if (c < 0x10000) {
    AppendUtf8(out, c);
    return;
  }
  // Four bytes, for code points up to 0x10FFFF: 0x1F600 becomes F0 9F 98 80, its 21 bits shared
  // out as 3, 6, 6 and 6.
  out += static_cast<char>(0xF0 | c >> 18);
  out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
  out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// Counts the line feeds before at, so the first line is 1 and at may equal the size.
int LineAt(std::string_view text, size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The first byte that does not begin a well-formed sequence, or npos.
size_t FirstMalformed(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    // ASCII runs without a call, eight bytes at a time.
    while (at + 8 <= text.size() && !AnyHighByte(WordAt(text, at))) at += 8;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    if (at == text.size()) break;
    // Kept because NextCodePoint moves at, and the caller needs the byte where the sequence began.
    start = at;
    if (!NextCodePoint(text, at)) return start;
  }
  return std::string_view::npos;
}

void DecodeUtf16(std::string_view bytes, bool little_endian, DecodedText& decoded) {
  auto unit = [&](size_t i) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(little_endian ? a | b << 8 : a << 8 | b);
  };
  decoded.text.reserve(bytes.size() / 2 + bytes.size() / 8);
  // Starts after the two bytes of the mark; the bound keeps unit from reading past an odd last
  // byte.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t code_point = unit(i);
    if (code_point >= 0xD800 && code_point < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) < 0xE000) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // second unit is then skipped.
      code_point = 0x10000 + ((code_point - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code_point >= 0xD800 && code_point < 0xE000) {
      // The line is counted in the text decoded so far, since a byte 0A in UTF-16 may be half of
      // another character. Decoding stops here and keeps what came before.
      decoded.problems.push_back(
          {LineAt(decoded.text, decoded.text.size()), 0, "a lone UTF-16 surrogate: the file is not whole UTF-16 text"});
      return;
    }
    AppendCodePoint(decoded.text, code_point);
  }
  if (bytes.size() % 2 != 0) {
    decoded.problems.push_back(
        {LineAt(decoded.text, decoded.text.size()), 0, "the UTF-16 text ends in half a character"});
  }
}

}  // namespace

std::string Utf8OfWindows1252(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      AppendUtf8(text, byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
  }
  return text;
}

DecodedText DecodeText(std::string bytes, const std::string& encoding, bool strict, Outside& outside) {
  DecodedText decoded;
  if (!encoding.empty()) {
    Converted converted = outside.ConvertToUtf8(bytes, encoding);
    if (!converted.known) {
      decoded.problems.push_back({0, 0, "the encoding " + encoding + " is not one iconv knows (iconv --list)"});
    } else if (converted.bad_at) {
      decoded.problems.push_back({LineAt(bytes, *converted.bad_at), 0,
                                  "the bytes here are not " + encoding + " text (--encoding " + encoding + ")"});
    }
    decoded.text = std::move(converted.text);
    return decoded;
  }
  std::string_view view(bytes);
  if (view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF") {
    DecodeUtf16(view, view[0] == '\xFF', decoded);
    return decoded;
  }
  // From here on only bytes is used: view still has the length from before the mark was erased.
  if (view.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.erase(0, kUtf8Mark.size());
  size_t malformed = FirstMalformed(bytes);
  if (malformed == std::string::npos || strict) {
    decoded.text = std::move(bytes);
    return decoded;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[malformed]));
  decoded.notes.push_back({LineAt(bytes, malformed), 0,
                           std::string("byte ") + hex +
                               " is not UTF-8 text, so the file is read as Windows-1252 (--encoding NAME says "
                               "otherwise)"});
  // The whole file is decoded again, not just the bad byte, so a well-formed pair elsewhere in it,
  // such as C3 BC, comes out as two characters.
  decoded.text = Utf8OfWindows1252(bytes);
  return decoded;
}

}  // namespace labels
