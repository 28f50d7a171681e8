/*
 * Maps characters to code page 437 bytes and folds text to plain lower-case words for comparison.
 * Cp437FormOf tries the character's own byte before the transliteration table, and TypedFormOf
 * filters its result. Both folding functions share one table of forms by byte; FoldedWords reaches
 * it by way of Cp437FormOf, FoldedWordsOfBytes directly.
 */
#include "core/text/transliteration.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/text/cp437.h"
#include "core/text/upper_case.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

// An empty form marks a byte that separates words. ASCII entries hold at most one character, which
// FoldedWords relies on when it takes form[0].
struct FoldTable {
  std::array<std::string, 256> forms;
  FoldTable() {
    for (int byte = 0; byte < 128; ++byte) {
      if (std::isalnum(byte)) forms[byte] = std::string(1, Lower(static_cast<char>(byte)));
    }
    for (int byte = 128; byte < 256; ++byte) {
      std::string form = kAsciiFormsOfHighBytes[byte - 128];
      // A form with any character other than a letter or digit counts as none, so folded words
      // never contain punctuation.
      bool word =
          !form.empty() && std::all_of(form.begin(), form.end(), [](unsigned char c) { return std::isalnum(c); });
      if (!word) continue;
      forms[byte] = Lower(form);
    }
  }
};

// Built on the first call and kept until the program ends, so the views FoldedFormOf returns stay
// valid.
const FoldTable& Folds() {
  static const FoldTable table;
  return table;
}

}  // namespace

std::optional<std::string_view> TransliterationOf(char32_t code_point) {
  const TransliterationEntry* end = kTransliterations + kTransliterationCount;
  // The binary search needs the table in ascending code point order. It stops at the first entry
  // not below the wanted one, which may be the end or a different character.
  const TransliterationEntry* it =
      std::lower_bound(kTransliterations, end, code_point,
                       [](const TransliterationEntry& entry, char32_t wanted) { return entry.code_point < wanted; });
  if (it == end || it->code_point != code_point) return std::nullopt;
  return std::string_view(it->bytes);
}

Cp437Form Cp437FormOf(char32_t code_point) {
  if (std::optional<uint8_t> byte = ByteOf(code_point)) return {std::string(1, static_cast<char>(*byte)), false};
  if (std::optional<std::string_view> bytes = TransliterationOf(code_point)) return {std::string(*bytes), true};
  return {};
}

std::string TypedFormOf(char32_t code_point) {
  std::string bytes = Cp437FormOf(code_point).bytes;
  // One byte below 32 rejects the whole form. The cast keeps bytes from 128 up from comparing as
  // negative where char is signed.
  bool printable = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) >= 32; });
  return printable ? bytes : "";
}

std::string_view FoldedFormOf(unsigned char byte) { return Folds().forms[byte]; }

std::string FoldedWords(std::string_view utf8_text) {
  std::string folded;
  folded.reserve(utf8_text.size());
  const FoldTable& folds = Folds();
  // A separator is only remembered, and written when more text follows. In "  O'NEIL  " the
  // leading blanks find folded empty, the apostrophe yields one blank, and the trailing blanks are
  // never written: "o neil".
  bool blank = false;
  auto append = [&](std::string_view part) {
    if (blank && !folded.empty()) folded += ' ';
    blank = false;
    folded += part;
  };
  for (size_t at = 0; at < utf8_text.size();) {
    size_t start = at;
    auto byte = static_cast<unsigned char>(utf8_text[at]);
    if (byte < 128) {  // most characters: ASCII, a letter or digit folded to one byte or a blank
      ++at;
      const std::string& form = folds.forms[byte];
      if (form.empty()) {
        blank = true;
        continue;
      }
      if (blank && !folded.empty()) folded += ' ';
      blank = false;
      folded += form[0];
      continue;
    }
    std::optional<char32_t> code_point = NextCodePoint(utf8_text, at);
    Cp437Form form = code_point ? Cp437FormOf(*code_point) : Cp437Form{};
    if (form.bytes.empty()) {
      // A malformed byte, or a character without a form, is kept as it came and counts as part of
      // a word.
      append(utf8_text.substr(start, at - start));
      continue;
    }
    // A form can have several bytes, each folded by itself: € becomes "EUR", then "eur".
    for (char byte : form.bytes) {
      std::string_view folded_byte = FoldedFormOf(static_cast<unsigned char>(byte));
      if (folded_byte.empty()) {
        blank = true;
      } else {
        append(folded_byte);
      }
    }
  }
  return folded;
}

// Keeps the same rule for pending blanks as FoldedWords; a change to one must be made in the
// other, or the same name would fold differently by source.
std::string FoldedWordsOfBytes(std::string_view bytes) {
  std::string folded;
  folded.reserve(bytes.size());
  const FoldTable& folds = Folds();
  bool blank = false;
  for (char c : bytes) {
    const std::string& form = folds.forms[static_cast<unsigned char>(c)];
    if (form.empty()) {
      blank = true;
      continue;
    }
    if (blank && !folded.empty()) folded.push_back(' ');
    blank = false;
    if (form.size() == 1) {
      folded.push_back(form[0]);
    } else {
      folded += form;
    }
  }
  return folded;
}

}  // namespace labels
