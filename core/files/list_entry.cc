/*
 * Turns an entry of UTF-8 values into a label record of code page 437 bytes, and stored bytes back
 * into UTF-8 text. StoreEntry first lets a long address 1 run on into address 2, then takes the
 * fields in column order. Printable ASCII that fits goes straight into the record; other values
 * pass through EncodeValue and may be transliterated, shortened or refused. Problems are values
 * that were refused and left blank in the record, while notes tell how a value was changed to be
 * stored. Both lists are added to, so a caller has to look at problems before it uses the record.
 */
#include "core/files/list_entry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/text/byte_words.h"
#include "core/text/cp437.h"
#include "core/text/quoted_value.h"
#include "core/text/shortened_text.h"
#include "core/text/transliteration.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

// The code page 437 bytes of a value, or the first reason it has none.
struct Encoded {
  std::string storage;     // the bytes, when they differ from the text
  // May point into the caller's text, which then has to outlive this struct.
  std::string_view bytes;  // the text itself, or storage
  std::string fault;
  size_t fault_at = 0;         // the character the fault is at, from 0
  std::string transliterated;  // the characters stored as their transliteration
  std::string dropped;         // the characters with no form, left out
};

// Whether any of the word's bytes is below 32 or above 126, or "*" where it ends a text.
bool AnyNotPlain(uint64_t word, bool text_field) {
  return AnyHighByte(word) || AnyByteBelow(word, 32) || AnyByteIs(word, 127) ||
         (text_field && AnyByteIs(word, static_cast<unsigned char>(kEndMarker)));
}

bool IsPlainAscii(std::string_view text, bool text_field) {
  if (text.size() >= 8) {  // a word at a time, the last one overlapping the one before
    // Stops before the last word, which the return below checks from the end. For 20 bytes the
    // words start at 0, 8 and 12, so bytes 12 to 15 are looked at twice; for 8 bytes the loop does
    // not run.
    for (size_t at = 0; at + 8 < text.size(); at += 8) {
      if (AnyNotPlain(WordAt(text, at), text_field)) return false;
    }
    return !AnyNotPlain(WordAt(text, text.size() - 8), text_field);
  }
  // Too short for a whole word. A byte of 128 or more fails one of the two limits whether char is
  // signed or not, and an empty text counts as plain.
  for (char c : text) {
    if (c < 32 || c > 126 || (text_field && c == kEndMarker)) return false;
  }
  return true;
}

void AddCharacter(std::string& list, char32_t code_point, std::string_view text) {
  if (!list.empty()) list += ", ";
  list.append(CodePointName(code_point)).append(" (").append(text).append(")");
}

// Goes through the text one character at a time and stops at the first fault, with bytes left
// empty. With drop_unknown a character that has no form is listed in dropped and skipped; broken
// UTF-8, control characters and "*" in a text field stay faults.
Encoded EncodeValue(std::string_view text, bool text_field, bool drop_unknown) {
  Encoded encoded;
  if (IsPlainAscii(text, text_field)) {  // most values, and their bytes are their characters
    encoded.bytes = text;
    return encoded;
  }
  encoded.storage.reserve(text.size());
  size_t at = 0;
  // index counts characters while at counts bytes. They part after the first longer character, and
  // faults are reported by index.
  for (size_t index = 0; at < text.size(); ++index) {
    if (char c = text[at]; c >= ' ' && c <= '~' && !(text_field && c == kEndMarker)) {
      encoded.storage += c;  // printable ASCII is its own byte
      ++at;
      continue;
    }
    // NextCodePoint moves at past the character, so its first byte is remembered here.
    size_t start = at;
    std::optional<char32_t> code_point = NextCodePoint(text, at);
    std::string_view character = text.substr(start, at - start);
    std::string fault;
    Cp437Form form;
    if (!code_point) {
      char hex[8];
      // Without the cast a negative char would be widened and print as more than two digits.
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[start]));
      fault = std::string("byte ") + hex + " is not UTF-8 text";
    } else if (IsControlCharacter(*code_point)) {
      fault = "the control character " + CodePointName(*code_point) + " cannot be typed into a field";
    } else if (text_field && *code_point == kEndMarker) {
      fault = "\"*\" would end the text of the field";
    } else if ((form = Cp437FormOf(*code_point)).bytes.empty() ||
               std::any_of(form.bytes.begin(), form.bytes.end(), [&](char c) {
                 // A form with a control byte counts as no form, and so does one with "*" in a
                 // text field, where it would end the text early.
                 return static_cast<unsigned char>(c) < 32 || (text_field && c == kEndMarker);
               })) {
      if (drop_unknown) {
        AddCharacter(encoded.dropped, *code_point, character);
        continue;
      }
      fault =
          "the character " + CodePointName(*code_point) + " (" + std::string(character) + ") has no code page 437 form";
    }
    if (!fault.empty()) {
      encoded.fault = fault;
      encoded.fault_at = index;
      return encoded;
    }
    // The character is stored all the same; StoreEncoded decides whether that is a note or, under
    // strict rules, a problem.
    if (form.transliterated) AddCharacter(encoded.transliterated, *code_point, character);
    encoded.storage += form.bytes;
  }
  // Set once storage has stopped growing, as growth can move the bytes a view points to.
  encoded.bytes = encoded.storage;
  return encoded;
}

struct GlyphTable {
  std::array<std::string, 256> utf8;
  GlyphTable() {
    for (int byte = 0; byte < 256; ++byte) utf8[byte] = Utf8Of(static_cast<uint8_t>(byte));
  }
};

const GlyphTable& Glyphs() {
  // Built on the first call and shared by the later ones.
  static const GlyphTable table;
  return table;
}

void AppendGlyphs(std::string& out, std::string_view bytes) {
  const GlyphTable& glyphs = Glyphs();
  // A lower bound: characters outside ASCII take two bytes or more in UTF-8.
  out.reserve(out.size() + bytes.size());
  auto plain = [](char c) { return c >= 32 && c < 127; };
  for (size_t at = 0; at < bytes.size();) {
    // A run of printable ASCII, most of a text, goes in whole.
    size_t end = at;
    while (end < bytes.size() && plain(bytes[end])) ++end;
    out.append(bytes.data() + at, end - at);
    if (end == bytes.size()) break;
    // The byte that ended the run goes in by its table entry, and the next run starts after it.
    out += glyphs.utf8[static_cast<unsigned char>(bytes[end])];
    at = end + 1;
  }
}

}  // namespace

// Returns a view into the record, without trailing blanks. Text fields are cut at the marker
// first, so blanks before it go too: "ANN  *" gives "ANN". In a code field "*" is a byte like the
// others, and the blank status of an active record comes out empty.
std::string_view StoredText(const LabelRecord& record, Field field) {
  std::string_view bytes = record.Get(field);
  if (field == Field::kStatus) return bytes == " " ? std::string_view() : bytes;
  if (IsTextField(field)) bytes = TextOf(bytes);
  size_t end = bytes.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
}

// These names differ from FieldTitleOf in more than the underscores: the phone number is "phone"
// here.
std::string_view ColumnNameOf(Field field) {
  switch (field) {
    case Field::kStatus:
      return "status";
    case Field::kLastName:
      return "last_name";
    case Field::kFirstName:
      return "first_name";
    case Field::kAddress1:
      return "address_1";
    case Field::kAddress2:
      return "address_2";
    case Field::kCityState:
      return "city_state";
    case Field::kAreaCode:
      return "area_code";
    case Field::kPhoneNumber:
      return "phone";
    case Field::kZip:
      return "zip";
  }
  return "";
}

std::string_view FieldTitleOf(Field field) {
  switch (field) {
    case Field::kStatus:
      return "status";
    case Field::kLastName:
      return "last name";
    case Field::kFirstName:
      return "first name";
    case Field::kAddress1:
      return "address 1";
    case Field::kAddress2:
      return "address 2";
    case Field::kCityState:
      return "city state";
    case Field::kAreaCode:
      return "area code";
    case Field::kPhoneNumber:
      return "phone number";
    case Field::kZip:
      return "zip";
  }
  return "";
}

// Decides two things for a field: whether its text ends with the marker, and whether a value too
// long is cut or left out. Status is neither text nor code here and gives false.
bool IsTextField(Field field) {
  return field == Field::kLastName || field == Field::kFirstName || field == Field::kAddress1 ||
         field == Field::kAddress2 || field == Field::kCityState;
}

namespace {

// One value's place, to name in problems and notes.
struct ValuePlace {
  // A reference, so a place must not outlive the value it names.
  const SourceText& value;
  int line;
  Field field;  // named by its title: "last name"

  Problem At(std::string_view message, size_t character = 0) const {
    std::string_view title = FieldTitleOf(field);
    std::string said;
    said.reserve(title.size() + 2 + message.size());
    said.append(title).append(": ").append(message);
    // The character offset counts just where character_column is set: column 10 and character 3
    // give 13, otherwise 10.
    return {line, value.column + (value.character_column ? static_cast<int>(character) : 0), std::move(said)};
  }
};

void Store(LabelRecord& record, Field field, std::string_view bytes) {
  if (IsTextField(field)) {
    record.SetText(field, bytes);
  } else {
    record.Set(field, bytes);
  }
}

// StoreField of a value that is not printable ASCII or does not fit: out of line, so that
// the values that are pay nothing for its room.
[[gnu::noinline]] void StoreEncoded(Field field, const ValuePlace& place, const StoreRules& rules,
                                    std::vector<Problem>& problems, std::vector<Problem>& notes, int64_t* shortened,
                                    LabelRecord& record) {
  const std::string& text = place.value.text;
  size_t width = WidthOf(field);
  // Strict rules win over drop_unknown: the character then becomes a fault instead of being left
  // out.
  Encoded encoded = EncodeValue(text, IsTextField(field), rules.drop_unknown && !rules.strict);
  if (!encoded.fault.empty()) {
    problems.push_back(place.At(encoded.fault, encoded.fault_at));
    return;
  }
  if (!encoded.transliterated.empty() || !encoded.dropped.empty()) {
    std::string stored = "; stored as ";
    // Converted back from the stored bytes, so the message shows what the encoding made of the
    // value and not what was typed.
    AppendQuotedValue(stored, ExportTextOfBytes(encoded.bytes));
    std::string what;
    what.reserve(text.size() + encoded.transliterated.size() + stored.size() + 40);
    AppendQuotedValue(what, text);
    what.append(" has letters code page 437 lacks: ").append(encoded.transliterated);
    // Strict rules refuse a transliterated value even when it would fit, and the field stays
    // blank.
    if (!encoded.transliterated.empty() && rules.strict) {
      problems.push_back(place.At(what));
      return;
    }
    if (!encoded.transliterated.empty()) notes.push_back(place.At(what.append(stored)));
    // Not an else: a value with both transliterated and dropped characters gets two notes.
    if (!encoded.dropped.empty()) {
      notes.push_back(place.At(QuotedValue(text) + ": left out " + encoded.dropped +
                               ", which have no code page 437 form" + stored));
    }
  }
  // The length that counts is that of the encoded bytes. An accented letter takes two bytes in
  // UTF-8 but can take one here, so a value that failed the quick test in StoreField may still
  // fit.
  if (encoded.bytes.size() <= width) return Store(record, field, encoded.bytes);
  std::string what = QuotedValue(text) + " is " + std::to_string(encoded.bytes.size()) +
                     " characters long; the field holds " + std::to_string(width);
  if (rules.strict) {
    problems.push_back(place.At(what));
    return;
  }
  // Counts codes left out as well as texts cut short; a caller that needs no count passes null.
  if (shortened) ++*shortened;
  if (!IsTextField(field)) {  // a code cut short would be another code
    notes.push_back(place.At(what + "; left out"));
    // "555-1234" has 8 characters for the 7 of the phone field, so the field is left blank.
    return Store(record, field, "");
  }
  std::string cut = ShortenedText(encoded.bytes, width);
  notes.push_back(place.At(what + "; stored \"" + ExportTextOfBytes(cut) + "\""));
  Store(record, field, cut);
}

// Stores the bytes of a text or code field, or nothing when the value cannot be stored.
void StoreField(Field field, const ValuePlace& place, const StoreRules& rules, std::vector<Problem>& problems,
                std::vector<Problem>& notes, int64_t* shortened, LabelRecord& record) {
  const std::string& text = place.value.text;
  // Most values: printable ASCII that fits, stored as it is.
  if (text.size() <= WidthOf(field) && IsPlainAscii(text, IsTextField(field))) return Store(record, field, text);
  StoreEncoded(field, place, rules, problems, notes, shortened, record);
}

// The bytes of a value as its field stores them, when they are all stored.
std::optional<std::string> PlainBytes(const SourceText& value, Field field) {
  // Unknown characters are not dropped here, so a value with any fault gives no bytes and its line
  // is not split.
  Encoded encoded = EncodeValue(value.text, IsTextField(field), false);
  if (!encoded.fault.empty()) return std::nullopt;
  // Copied, because the view may point into the Encoded that ends here.
  return std::string(encoded.bytes);
}

// An address 1 too long for its field goes on into an empty address 2 at a blank.
void MoveOnToAddress2(ListEntry& entry, const StoreRules& rules, std::vector<Problem>& notes) {
  SourceText& line_1 = entry[Field::kAddress1];
  SourceText& line_2 = entry[Field::kAddress2];
  // An address 2 of blanks counts as empty. Under strict rules the line stays whole, so that
  // StoreField can refuse it.
  if (rules.strict || line_2.text.find_first_not_of(' ') != std::string::npos) return;
  std::optional<std::string> bytes = PlainBytes(line_1, Field::kAddress1);
  size_t width = WidthOf(Field::kAddress1);
  if (!bytes || bytes->size() <= width) return;
  // The break is found in the text, where it lies before the width of its stored bytes.
  for (size_t at = line_1.text.rfind(' '); at != std::string::npos && at > 0; at = line_1.text.rfind(' ', at - 1)) {
    // Tries the blanks from the last one backwards, so address 1 keeps as many words as fit. With
    // 45 plain characters and blanks at 38 and 43, the first 43 are too many for 41; the first 38
    // fit, and the 6 from position 39 go to address 2. A blank at position 0 is not tried, as
    // nothing would stand before it.
    std::string first = line_1.text.substr(0, at);
    while (!first.empty() && first.back() == ' ') first.pop_back();
    std::optional<std::string> first_bytes = PlainBytes({first}, Field::kAddress1);
    if (first.empty() || !first_bytes || first_bytes->size() > width) continue;
    std::string rest = line_1.text.substr(line_1.text.find_first_not_of(' ', at));
    notes.push_back({line_1.line ? line_1.line : entry.line, line_1.column,
                     "address 1: " + QuotedValue(line_1.text) + " is " + std::to_string(bytes->size()) +
                         " characters long; the field holds " + std::to_string(width) + ": stored \"" + first +
                         "\" and \"" + rest + "\" on address 2"});
    // Keeps the line and column of address 1, where the words came from. The rest may still be too
    // long for address 2, and StoreField then handles it like any other value.
    line_2 = {rest, line_1.line, line_1.column, false};
    line_1.text = first;
    return;
  }
}

}  // namespace

LabelRecord StoreEntry(const ListEntry& given, const StoreRules& rules, std::vector<Problem>& problems,
                       std::vector<Problem>& notes, int64_t* shortened) {
  LabelRecord record;
  const ListEntry* stored = &given;
  std::optional<ListEntry> moved;
  // A first test on the UTF-8 length, so that the entry is copied just when a move is possible;
  // MoveOnToAddress2 measures the encoded bytes before it changes anything.
  if (given[Field::kAddress1].text.size() > WidthOf(Field::kAddress1)) {
    moved = given;
    MoveOnToAddress2(*moved, rules, notes);
    // Points into moved, which is why moved is declared outside this block and lives as long as
    // the loop below.
    stored = &*moved;
  }
  const ListEntry& entry = *stored;
  // Problems and notes come out in column order, after the note of a moved address.
  for (Field field : kColumnOrder) {
    const SourceText& value = entry[field];
    ValuePlace place{value, value.line ? value.line : entry.line, field};
    if (field == Field::kStatus) {
      // A small "d" is stored as "D". An empty or blank value needs no step, since a new record is
      // all blanks and a blank status means active.
      if (value.text == "D" || value.text == "d") {
        record.set_status(kDeleted);
      } else if (!value.text.empty() && value.text != " ") {
        // The status stays blank, so without a look at problems the record would pass for an
        // active one.
        problems.push_back(place.At(QuotedValue(value.text) + " is not a status (empty for active, D for deleted)"));
      }
      continue;
    }
    StoreField(field, place, rules, problems, notes, shortened, record);
  }
  return record;
}

std::string ExportText(const LabelRecord& record, Field field) {
  std::string out;
  AppendExportText(out, record, field);
  return out;
}

void AppendExportText(std::string& out, const LabelRecord& record, Field field) {
  // Works on StoredText, so the end marker and trailing blanks do not reach the output.
  AppendGlyphs(out, StoredText(record, field));
}

// Unlike ExportText this trims nothing: blanks and "*" among the bytes come out too.
std::string ExportTextOfBytes(std::string_view bytes) {
  std::string out;
  AppendGlyphs(out, bytes);
  return out;
}

}  // namespace labels
