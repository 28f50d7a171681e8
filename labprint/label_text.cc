/*
 * Turns a stored record into the four text lines of its label, cutting each field but the zip at
 * its end marker and moving an empty address 1 below the city.
 */
#include "labprint/label_text.h"

namespace labels {
namespace {

struct Piece {
  std::string text;
  size_t cut;  // the position of the "*" counted from 1, or the field's width
};

Piece CutAtMarker(const LabelRecord& record, Field field) {
  std::string_view bytes = record.Get(field);
  size_t marker = bytes.find(kEndMarker);
  if (marker == std::string_view::npos) return {std::string(bytes), bytes.size()};
  // The blank takes the marker's place: "TOM*" gives "TOM " with cut 4, and an empty field gives "
  // " with cut 1.
  return {std::string(bytes.substr(0, marker)) + " ", marker + 1};
}

}  // namespace

LabelText ComposeLabel(const LabelRecord& record) {
  Piece first = CutAtMarker(record, Field::kFirstName);
  Piece last = CutAtMarker(record, Field::kLastName);
  Piece address1 = CutAtMarker(record, Field::kAddress1);
  Piece address2 = CutAtMarker(record, Field::kAddress2);
  std::string city = CutAtMarker(record, Field::kCityState).text + "  " + std::string(record.Get(Field::kZip));

  // A first name that fills its field has no marker to become a blank, so the blank before the
  // last name is added here.
  std::string name = first.text + (first.cut == WidthOf(Field::kFirstName) ? " " : "") + last.text;
  bool address1_empty = address1.cut == 1;
  bool address2_empty = address2.cut == 1;
  if (!address1_empty) return {name, address1.text, address2.text, city};
  if (!address2_empty) return {name, address2.text, city, address1.text};
  return {name, city, address2.text, address1.text};
}

bool IsDeletedForPrinting(const LabelRecord& record) { return record.status() == 'D' || record.status() == 'd'; }

}  // namespace labels
