// The bytes of an outside file as UTF-8 text, found by their form:
//
//   EF BB BF ...          UTF-8 with a byte order mark (the mark taken off)
//   FF FE ... / FE FF ... UTF-16, little / big endian, with its mark (Outlook's "Unicode" CSV)
//   well-formed UTF-8     as it is
//   anything else         Windows-1252 (Outlook's usual export), with a note; not when strict,
//                         where the bytes stay as they are and each field that holds one is a
//                         problem ("byte F6 is not UTF-8 text")
//
// or in the encoding named (import --encoding NAME), through the outside's converter (iconv).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/problem.h"
#include "lablist/outside.h"

namespace labels {

struct DecodedText {
  std::string text;  // UTF-8
  std::vector<Problem> notes;
  std::vector<Problem> problems;
};

// encoding is empty to find it from the bytes.
DecodedText DecodeText(std::string bytes, const std::string& encoding, bool strict, Outside& outside);

// Windows-1252 bytes as UTF-8 (the five bytes it leaves undefined as the C1 controls).
std::string Utf8OfWindows1252(std::string_view bytes);

}  // namespace labels
