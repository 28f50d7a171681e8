// The four text lines of one label, composed from its record.
//
// Each text field is cut at its end marker: the piece is the text and one blank in place of
// the "*", or the whole field, trailing blanks included, when it holds no "*".
//   line 1  first name piece, one blank only when the first name holds no "*" before its
//           27th byte, last name piece
//   then    address 1 piece, address 2 piece, and the city line: city state piece, two
//           blanks, the zip as stored
// An address whose first byte is "*" is empty (its piece one blank) and the lines after it
// move up:
//   address 1 empty, address 2 not:  address 2, city line, address 1
//   both empty:                      city line, address 2, address 1
// An address of blanks without a "*" keeps its place, and so does an empty address 2 under
// an address 1 that is not empty.
// A control byte of the record prints as a blank (printed_bytes.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/label_record.h"

namespace labels {

// The lines in fixed buffers, for printing without building strings. The longest line is
// a first name of 27 bytes without a marker, a blank and a last name of 13.
struct LabelLines {
  static constexpr size_t kLongest = 41;
  // Room past the longest line: pieces are copied in fixed-size moves.
  static constexpr size_t kRoom = kLongest + 48;
  std::array<std::array<char, kRoom>, 4> bytes;
  std::array<uint8_t, 4> lengths{};

  std::string_view operator[](size_t line) const { return {bytes[line].data(), lengths[line]}; }
};

LabelLines ComposeLines(const LabelRecord& record);

using LabelText = std::array<std::string, 4>;

LabelText ComposeLabel(const LabelRecord& record);

// labprint skips records whose status is "D" or "d".
bool IsDeletedForPrinting(const LabelRecord& record);

}  // namespace labels
