/*
 * Gets and sets the fields of a record in place, at the offsets and widths LayoutOf gives. SetText
 * builds on Set and adds the end marker, which TextOf looks for when it takes the text out again.
 * Get returns a view into the record, so a later Set shows through it.
 */
#include "core/files/label_record.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace labels {

LabelRecord::LabelRecord(std::string_view bytes) {
  assert(bytes.size() == kRecordLength);
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordLength), bytes_.begin());
}

std::string_view LabelRecord::Get(Field field) const {
  FieldLayout layout = LayoutOf(field);
  return bytes().substr(layout.offset, layout.width);
}

void LabelRecord::Set(Field field, std::string_view value) {
  FieldLayout layout = LayoutOf(field);
  size_t kept = std::min(value.size(), layout.width);
  char* bytes = bytes_.data() + layout.offset;
  // Blanks go in first, so nothing of a longer earlier value stays behind a shorter one.
  std::memset(bytes, ' ', layout.width);
  if (kept > 0) std::memcpy(bytes, value.data(), kept);
}

void LabelRecord::SetText(Field field, std::string_view text) {
  Set(field, text);
  if (text.size() < WidthOf(field)) bytes_[LayoutOf(field).offset + text.size()] = kEndMarker;
}

std::string_view TextOf(std::string_view field) {
  size_t marker = field.find(kEndMarker);
  return marker == std::string_view::npos ? field : field.substr(0, marker);
}

}  // namespace labels
