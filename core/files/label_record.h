// The label record: 169 bytes of nine fixed-width fields, no separators.
//
//   offset  width  field
//        0      1  status        " " active, "D" deleted
//        1     13  last name     text field
//       14     27  first name    text field
//       41     41  address 1     text field
//       82     41  address 2     text field
//      123     31  city state    text field
//      154      3  area code     code field
//      157      7  phone number  code field
//      164      5  zip           code field
//
// A text field holds its text from the first byte; a shorter text is ended by the end
// marker "*" with blanks after it. Code fields hold the bytes as typed, with no marker.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace labels {

constexpr size_t kRecordLength = 169;
constexpr char kEndMarker = '*';
constexpr char kActive = ' ';
constexpr char kDeleted = 'D';

enum class Field { kStatus, kLastName, kFirstName, kAddress1, kAddress2, kCityState, kAreaCode, kPhoneNumber, kZip };

struct FieldLayout {
  size_t offset;
  size_t width;
};

constexpr FieldLayout LayoutOf(Field field) {
  switch (field) {
    case Field::kStatus:
      return {0, 1};
    case Field::kLastName:
      return {1, 13};
    case Field::kFirstName:
      return {14, 27};
    case Field::kAddress1:
      return {41, 41};
    case Field::kAddress2:
      return {82, 41};
    case Field::kCityState:
      return {123, 31};
    case Field::kAreaCode:
      return {154, 3};
    case Field::kPhoneNumber:
      return {157, 7};
    case Field::kZip:
      return {164, 5};
  }
  return {0, 0};
}

constexpr size_t WidthOf(Field field) { return LayoutOf(field).width; }

class LabelRecord {
 public:
  // A record of 169 blanks.
  LabelRecord() { bytes_.fill(' '); }
  explicit LabelRecord(std::string_view bytes);  // exactly 169 bytes

  // The field's bytes as stored.
  std::string_view Get(Field field) const;
  // Stores value into the field: cut at its width, padded with blanks. Other bytes stay.
  void Set(Field field, std::string_view value);
  // Stores a text field as the entry form does: the text, then "*" and blanks when shorter.
  void SetText(Field field, std::string_view text);

  char status() const { return bytes_[0]; }
  void set_status(char status) { bytes_[0] = status; }

  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  char* data() { return bytes_.data(); }
  bool operator==(const LabelRecord&) const = default;

 private:
  std::array<char, kRecordLength> bytes_;
};

// The text of a text field: the bytes before the first "*", or all of them (trailing blanks
// included) when there is none.
std::string_view TextOf(std::string_view field);

}  // namespace labels
