#include "labprint/label_row.h"

#include <charconv>
#include <cstring>
#include <string>

#include "common/dialogue.h"

namespace labels {
namespace {

// Writes a row's bytes at a place with room for them, with no string built on the way.
class RowWriter {
 public:
  // Room for a tag line and four text lines of the longest labels.
  static constexpr size_t kLongestRow = 2 * (41 + 34 + 2 * 20 + 3) + 4 * (5 + 2 * LabelLines::kLongest + 3);

  RowWriter(std::string& row, std::string_view definition) : row_(row), start_(row.size()) {
    row_.resize(start_ + kLongestRow + 2 * definition.size());
    at_ = row_.data() + start_;
  }
  ~RowWriter() { row_.resize(static_cast<size_t>(at_ - row_.data())); }

  RowWriter& Put(std::string_view bytes) {
    std::memcpy(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
    return *this;
  }
  RowWriter& Blanks(size_t count) {
    std::memset(at_, ' ', count);
    at_ += count;
    return *this;
  }
  // The "####" form of a whole number: right-justified in 4 columns, or whole when longer.
  RowWriter& Hashes(int64_t number) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    size_t length = static_cast<size_t>(end - digits);
    if (length < 4) Blanks(4 - length);
    return Put({digits, length});
  }

 private:
  std::string& row_;
  size_t start_;
  char* at_;
};

void PutTagLine(RowWriter& row, std::string_view definition, int64_t left, int64_t right) {
  row.Blanks(41).Put(definition).Hashes(left).Put("\t").Blanks(34).Put(definition).Hashes(right).Put("\r\n");
}

void PutTextLine(RowWriter& row, std::string_view left, std::string_view right) {
  row.Blanks(5).Put(left).Put("\t").Put(right).Put("\r\n");
}

}  // namespace

void SendPrinterSetup(Printer& printer, Console& console, Clock& clock) {
  printer.Print(kPrinterSetup);
  std::string time = clock.Time();
  if (!ShowsTime(console.screen(), time)) RefreshTime(console, time);
}

void AppendLabelRow(std::string& row, std::string_view definition, const LabelSide& left, const LabelSide& right) {
  RowWriter writer(row, definition);
  PutTagLine(writer, definition, left.record_number, right.record_number);
  for (size_t i = 0; i < left.lines.lengths.size(); ++i) PutTextLine(writer, left.lines[i], right.lines[i]);
}

void PrintAlignmentRow(Printer& printer, std::string_view definition) {
  std::string row;
  {
    RowWriter writer(row, definition);
    PutTagLine(writer, definition, 1234, 5678);
    const std::string marks(41, 'x');
    for (int i = 0; i < 4; ++i) PutTextLine(writer, marks, marks);
  }
  printer.Print(row);
}

}  // namespace labels
