// One label record as text, the form in which lists leave and enter the suite: the nine
// fields as UTF-8, without end markers or trailing blanks. StoreEntry makes of it the 169
// bytes that typing those texts into labentry's form stores; ExportText takes them back.
//
//   CSV column   record field    stored as
//   last_name    last name       text + "*" + blanks (no "*" when it fills the field)
//   first_name   first name      "
//   address_1    address 1       "
//   address_2    address 2       "
//   city_state   city state      "
//   zip          zip             the characters, blanks after them
//   area_code    area code       "
//   phone        phone number    "  (7 characters, no hyphen)
//   status       status          "" active, "D" deleted
//
// Each character becomes its code page 437 byte (the keyboard's bytes 32 to 255). A text
// field cannot hold "*", which ends its text on the form.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"
#include "core/ports/problem.h"

namespace labels {

constexpr size_t kFieldCount = 9;

// The fields in CSV column order, status last.
constexpr std::array<Field, kFieldCount> kColumnOrder = {Field::kLastName, Field::kFirstName,   Field::kAddress1,
                                                         Field::kAddress2, Field::kCityState,   Field::kZip,
                                                         Field::kAreaCode, Field::kPhoneNumber, Field::kStatus};

// "last_name", ... "status".
std::string_view ColumnNameOf(Field field);
// A field shown to the operator: "last name".
std::string_view FieldTitleOf(Field field);
bool IsTextField(Field field);

// A value read from an outside file, with the place its first character came from: a text
// of its own (SourceText), or a view of the text read or of one made from it (SourceView),
// good for as long as that text is.
template <class Text>
struct SourceValue {
  Text text;  // UTF-8
  int line = 0;
  int column = 0;
  // The column counts characters of the line, so a fault inside the value is placed at its
  // own character; otherwise it is a CSV column and names the whole value.
  bool character_column = false;
};
using SourceText = SourceValue<std::string>;
using SourceView = SourceValue<std::string_view>;

struct ListEntry {
  int line = 0;                                // where the entry begins
  std::array<SourceText, kFieldCount> fields;  // indexed by static_cast<size_t>(Field)

  SourceText& operator[](Field field) { return fields[static_cast<size_t>(field)]; }
  const SourceText& operator[](Field field) const { return fields[static_cast<size_t>(field)]; }
};

// How values that do not fit as they are go in.
struct StoreRules {
  bool drop_unknown = false;  // a character with no code page 437 form is left out, with a note
  bool strict = false;        // a transliterated letter and a value too long are problems too,
                              // and no character is left out
};

// The record the entry would be stored as. A value that cannot be stored adds a problem (a
// character with no code page 437 form, a control character, "*" in a text field, not
// UTF-8, a status other than "" or "D"). A letter the code page lacks is stored as its
// transliteration (transliteration.h) with a note naming it; the field's length is checked
// after it, in stored bytes. A value too long for its field is kept as well as it can be,
// with a note naming the whole value and what was stored: an address 1 goes on into an
// empty address 2 at a blank, other text is shortened (shortened_text.h), a code (zip,
// phone) is left out; when strict it is a problem. Each value shortened or left out so adds
// one to shortened, when given.
LabelRecord StoreEntry(const ListEntry& entry, const StoreRules& rules, std::vector<Problem>& problems,
                       std::vector<Problem>& notes, int64_t* shortened = nullptr);

// The bytes of a field that ExportText shows: a text field's before its end marker, trailing
// blanks taken off; the status "" when active.
std::string_view StoredText(const LabelRecord& record, Field field);
// A field as text: the text before the end marker of a text field, trailing blanks taken
// off, each byte as its Unicode character (UTF-8). The status is "" when active.
std::string ExportText(const LabelRecord& record, Field field);
// Appends the same to out, faster for whole lists.
void AppendExportText(std::string& out, const LabelRecord& record, Field field);
// Code page 437 bytes as UTF-8, each byte its character.
std::string ExportTextOfBytes(std::string_view bytes);

}  // namespace labels
