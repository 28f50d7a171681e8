#include "core/jobs/label_text.h"

#include <cstring>
#include <initializer_list>

#include "core/text/printed_bytes.h"

namespace labels {
namespace {

// Every piece lies where kMove bytes can be read from its start: in the record buffer, which
// has that much room past its end, or in kBlanks; so each is copied in one fixed-size move.
constexpr size_t kMove = LabelLines::kRoom - LabelLines::kLongest;
constexpr std::array<char, kMove> kBlanks = [] {
  std::array<char, kMove> blanks{};
  blanks.fill(' ');
  return blanks;
}();
const std::string_view kBlank(kBlanks.data(), 1);
const std::string_view kTwoBlanks(kBlanks.data(), 2);
const std::string_view kNothing(kBlanks.data(), 0);

struct Piece {
  std::string_view text;   // the bytes before the "*", or the whole field
  std::string_view blank;  // " " in place of the "*", empty when there is none
  size_t cut;              // the position of the "*" counted from 1, or the field's width
};

Piece CutAtMarker(std::string_view record, Field field) {
  std::string_view bytes = record.substr(LayoutOf(field).offset, WidthOf(field));
  size_t marker = bytes.find(kEndMarker);
  if (marker == std::string_view::npos) return {bytes, kNothing, bytes.size()};
  return {bytes.substr(0, marker), kBlank, marker + 1};
}

void SetLine(LabelLines& lines, size_t line, std::initializer_list<std::string_view> parts) {
  char* start = lines.bytes[line].data();
  char* end = start;
  for (std::string_view part : parts) {
    std::memcpy(end, part.data(), kMove);
    end += part.size();
  }
  lines.lengths[line] = static_cast<uint8_t>(end - start);
}

}  // namespace

LabelLines ComposeLines(const LabelRecord& stored) {
  // The whole record as it prints, in one pass, so the pieces are plain copies.
  std::array<char, kRecordLength + kMove> printed;
  CopyPrinted(printed.data(), stored.bytes());
  std::memset(printed.data() + kRecordLength, ' ', kMove);
  std::string_view record(printed.data(), kRecordLength);
  Piece first = CutAtMarker(record, Field::kFirstName);
  Piece last = CutAtMarker(record, Field::kLastName);
  Piece address1 = CutAtMarker(record, Field::kAddress1);
  Piece address2 = CutAtMarker(record, Field::kAddress2);
  Piece city = CutAtMarker(record, Field::kCityState);

  bool address1_empty = address1.cut == 1;
  bool address2_empty = address2.cut == 1;
  // The lines of address 1, address 2 and the city line.
  size_t line1 = 1, line2 = 2, city_line = 3;
  if (address1_empty && !address2_empty) line2 = 1, city_line = 2, line1 = 3;
  if (address1_empty && address2_empty) city_line = 1, line2 = 2, line1 = 3;

  LabelLines lines;
  std::string_view name_gap = first.cut == WidthOf(Field::kFirstName) ? kBlank : kNothing;
  SetLine(lines, 0, {first.text, first.blank, name_gap, last.text, last.blank});
  SetLine(lines, line1, {address1.text, address1.blank});
  SetLine(lines, line2, {address2.text, address2.blank});
  SetLine(lines, city_line,
          {city.text, city.blank, kTwoBlanks, record.substr(LayoutOf(Field::kZip).offset, WidthOf(Field::kZip))});
  return lines;
}

LabelText ComposeLabel(const LabelRecord& record) {
  LabelLines lines = ComposeLines(record);
  return {std::string(lines[0]), std::string(lines[1]), std::string(lines[2]), std::string(lines[3])};
}

bool IsDeletedForPrinting(const LabelRecord& record) { return record.status() == 'D' || record.status() == 'd'; }

}  // namespace labels
