/*
 * Converts between list values in UTF-8 and the fixed-width code page 437 fields of a label
 * record. On the way in, each value is encoded, checked against its field's width and stored, with
 * faults gathered as problems that carry a line and column. On the way out, the end marker and
 * trailing blanks are taken off and each byte is turned back into a character. Both directions
 * depend on the same split between text fields, which use the end marker, and code fields, which
 * do not.
 */
#include "core/list_entry.h"

#include <cstdio>

#include "core/cp437.h"
#include "core/utf8.h"

namespace labels {
namespace {

std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// The code page 437 bytes of a value, or the first reason it has none.
struct Encoded {
  std::string storage;     // the bytes, when they differ from the text
  std::string_view bytes;  // the text itself, or storage
  std::string fault;
  size_t fault_at = 0;  // the character the fault is at, from 0
};

// The marker counts as not plain in a text field, so that such a value goes through the full loop,
// which names the fault and its place.
bool IsPlainAscii(std::string_view text, bool text_field) {
  for (char c : text) {
    if (c < 32 || c > 126 || (text_field && c == kEndMarker)) return false;
  }
  return true;
}

Encoded EncodeValue(std::string_view text, bool text_field) {
  Encoded encoded;
  if (IsPlainAscii(text, text_field)) {  // most values, and their bytes are their characters
    encoded.bytes = text;
    return encoded;
  }
  encoded.storage.reserve(text.size());
  size_t at = 0;
  for (size_t index = 0; at < text.size(); ++index) {
    size_t start = at;
    // Decoding moves `at` past the character, so start to at spans its bytes. The index counts
    // characters, not bytes, which keeps the reported column right after a multi-byte character.
    std::optional<char32_t> code_point = NextCodePoint(text, at);
    std::string fault;
    std::optional<uint8_t> byte;
    if (!code_point) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[start]));
      fault = std::string("byte ") + hex + " is not UTF-8 text";
    } else if (*code_point < 32 || *code_point == 127 || (*code_point >= 0x80 && *code_point < 0xA0)) {
      fault = "the control character " + CodePointName(*code_point) + " cannot be typed into a field";
    } else if (text_field && *code_point == kEndMarker) {
      // Bytes below 32 are refused even though code page 437 has glyphs for them: U+263A, for one,
      // would otherwise put a control byte into the record.
      fault = "\"*\" would end the text of the field";
    } else if (!(byte = ByteOf(*code_point)) || *byte < 32) {
      fault = "the character " + CodePointName(*code_point) + " (" + std::string(text.substr(start, at - start)) +
              ") has no code page 437 form";
    }
    if (!fault.empty()) {
      encoded.fault = fault;
      encoded.fault_at = index;
      return encoded;
    }
    // A byte is present here, because each way of having none has set a fault and returned above.
    encoded.storage += static_cast<char>(*byte);
  }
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
  // Built on the first call and then shared, so an export does not convert the same 256 bytes for
  // each field.
  static const GlyphTable table;
  return table;
}

// The part of a field worth exporting, as a view into the record. The marker goes first and the
// blanks after it, so blanks typed before the marker are dropped too; leading and inner blanks
// stay. A blank status gives empty text, which StoreEntry reads back as active.
std::string_view StoredText(const LabelRecord& record, Field field) {
  std::string_view bytes = record.Get(field);
  if (field == Field::kStatus) return bytes == " " ? std::string_view() : bytes;
  if (IsTextField(field)) bytes = TextOf(bytes);
  size_t end = bytes.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
}

}  // namespace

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

bool IsTextField(Field field) {
  return field == Field::kLastName || field == Field::kFirstName || field == Field::kAddress1 ||
         field == Field::kAddress2 || field == Field::kCityState;
}

// A field with a problem is skipped and keeps what a new record holds, while the others are still
// stored. One call can thus report a problem in several fields, at most one for each, and the
// record is complete only if it added none.
LabelRecord StoreEntry(const ListEntry& entry, bool truncate, std::vector<Problem>& problems,
                       std::vector<Problem>& notes) {
  LabelRecord record;
  for (Field field : kColumnOrder) {
    const SourceText& value = entry[field];
    // A value without a line of its own takes the entry's line. The character offset is added only
    // when the value's columns count characters: column 3 with a fault at character 2 gives 5.
    auto problem = [&](std::string message, size_t character = 0) {
      problems.push_back({value.line ? value.line : entry.line,
                          value.column + (value.character_column ? static_cast<int>(character) : 0),
                          std::string(FieldTitleOf(field)) + ": " + message});
    };
    if (field == Field::kStatus) {
      if (value.text == "D" || value.text == "d") {
        record.set_status(kDeleted);
      } else if (!value.text.empty() && value.text != " ") {
        problem("\"" + value.text + "\" is not a status (empty for active, D for deleted)");
      }
      continue;
    }
    Encoded encoded = EncodeValue(value.text, IsTextField(field));
    if (!encoded.fault.empty()) {
      problem(encoded.fault, encoded.fault_at);
      continue;
    }
    size_t width = WidthOf(field);
    // The length is measured after encoding, at one byte a character, so an accented letter that
    // takes two bytes in UTF-8 uses one place of the width.
    if (encoded.bytes.size() > width) {
      std::string what = "\"" + value.text + "\" is " + std::to_string(encoded.bytes.size()) +
                         " characters long; the field holds " + std::to_string(width);
      if (!truncate) {
        problem(what);
        continue;
      }
      encoded.bytes = encoded.bytes.substr(0, width);
      // The cut bytes are in code page 437 while messages are UTF-8, so they pass through a
      // scratch record to be quoted as an export would show them.
      LabelRecord cut;
      cut.Set(field, encoded.bytes);
      notes.push_back({value.line ? value.line : entry.line, value.column,
                       std::string(FieldTitleOf(field)) + ": " + what + ", cut to \"" + ExportText(cut, field) + "\""});
    }
    if (IsTextField(field)) {
      record.SetText(field, encoded.bytes);
    } else {
      record.Set(field, encoded.bytes);
    }
  }
  return record;
}

std::string ExportText(const LabelRecord& record, Field field) {
  std::string out;
  AppendExportText(out, record, field);
  return out;
}

void AppendExportText(std::string& out, const LabelRecord& record, Field field) {
  const GlyphTable& glyphs = Glyphs();
  for (char c : StoredText(record, field)) {
    // A plain char may be signed, and a byte such as 0x9A would then be a negative index into the
    // glyph table.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      out += glyphs.utf8[byte];
    }
  }
}

}  // namespace labels
