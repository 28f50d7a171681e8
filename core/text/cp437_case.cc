/*
 * Changes the case of code page 437 bytes through two 256-entry tables, built once from the ASCII
 * letters and the accented pairs. The string forms map byte by byte, so the length never changes.
 * Cp437UpperText works on UTF-8 instead: it finds each character's byte, takes the capital of that
 * and writes its glyph back, as é goes by 0x82 and 0x90 to É.
 */
#include "core/text/cp437_case.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/text/cp437.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

// The small and capital bytes of each accented letter the code page has in both cases.
constexpr std::pair<uint8_t, uint8_t> kAccentedPairs[] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

struct CaseTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};
  CaseTables() {
    // Every byte first maps to itself, so whatever the steps below do not overwrite stays
    // unchanged.
    for (int byte = 0; byte < 256; ++byte) upper[byte] = lower[byte] = static_cast<char>(byte);
    for (int letter = 'a'; letter <= 'z'; ++letter) {
      upper[letter] = static_cast<char>(letter - 'a' + 'A');
      lower[letter - 'a' + 'A'] = static_cast<char>(letter);
    }
    for (auto [small, capital] : kAccentedPairs) {
      upper[small] = static_cast<char>(capital);
      lower[capital] = static_cast<char>(small);
    }
  }
};

const CaseTables& Tables() {
  static const CaseTables tables;
  return tables;
}

}  // namespace

// char may be signed, and without the cast a byte above 127 could become a negative index.
char Cp437Upper(char byte) { return Tables().upper[static_cast<uint8_t>(byte)]; }
char Cp437Lower(char byte) { return Tables().lower[static_cast<uint8_t>(byte)]; }

std::string Cp437Upper(std::string_view bytes) {
  std::string upper(bytes);
  for (char& byte : upper) byte = Cp437Upper(byte);
  return upper;
}

std::string Cp437Lower(std::string_view bytes) {
  std::string lower(bytes);
  for (char& byte : lower) byte = Cp437Lower(byte);
  return lower;
}

std::string Cp437UpperText(std::string_view utf8) {
  std::string upper;
  upper.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    // NextCodePoint moves at forward, past a malformed byte too, so start is kept to copy the
    // original bytes.
    size_t start = at;
    std::optional<char32_t> code_point = NextCodePoint(utf8, at);
    std::optional<uint8_t> byte = code_point ? ByteOf(*code_point) : std::nullopt;
    if (code_point && *code_point < 0x80) {
      upper += Cp437Upper(static_cast<char>(*code_point));
    } else if (byte && GlyphOf(*byte) == *code_point) {
      AppendUtf8(upper, GlyphOf(static_cast<uint8_t>(Cp437Upper(static_cast<char>(*byte)))));
    } else {
      upper += utf8.substr(start, at - start);
    }
  }
  return upper;
}

}  // namespace labels
