/*
 * Writes the rows of a label job and the set-up sequence. A row is put together in a RowWriter and
 * sent with a single Print call. Label rows and alignment rows share the same tag and text line
 * builders, so both have the layout the job reader expects. The set-up sequence is sent by a call
 * of its own and is not part of a row.
 */
#include "core/jobs/label_row.h"

#include <cstring>
#include <string>

#include "core/text/number_format.h"
#include "core/ui/dialogue.h"

namespace labels {
namespace {

// Builds a row in a buffer of its own, with no string built on the way.
class RowWriter {
 public:
  // Room for a tag line and four text lines of the longest labels.
  static constexpr size_t kLongestRow =
      2 * (kTagBlanksLeft + kTagBlanksRight + 2 * 20 + 3) + kTextLines * (kTextIndent + 2 * LabelLines::kLongest + 3);
  // The label definition is 3 characters; a longer one goes through a string.
  static constexpr size_t kLongestDefinition = 8;

  // A definition of up to 8 bytes uses the fixed buffer. A longer one needs room for both its
  // copies: 10 bytes add 20 to the longest row.
  explicit RowWriter(std::string_view definition) {
    if (definition.size() > kLongestDefinition) {
      long_row_.resize(kLongestRow + 2 * definition.size());
      at_ = start_ = long_row_.data();
    }
  }
  // The view points into the writer's own storage, so it must be used before the writer goes away.
  std::string_view bytes() const { return {start_, static_cast<size_t>(at_ - start_)}; }

  // Nothing here checks the room left. The buffer is sized for one tag line and four text lines of
  // at most 41 bytes a side, so a row with more needs a larger kLongestRow.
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
  RowWriter& Hashes(int64_t number) {
    at_ = PutHashes(at_, number);
    return *this;
  }

 private:
  char buffer_[kLongestRow + 2 * kLongestDefinition];
  std::string long_row_;
  // Both pointers lead into this same object, so a writer must not be copied: the copy would still
  // write to the first one's buffer.
  char* start_ = buffer_;
  char* at_ = buffer_;
};

void PutTagLine(RowWriter& row, std::string_view definition, int64_t left, int64_t right) {
  row.Blanks(kTagBlanksLeft)
      .Put(definition)
      .Hashes(left)
      .Put("\t")
      .Blanks(kTagBlanksRight)
      .Put(definition)
      .Hashes(right)
      .Put("\r\n");
}

void PutTextLine(RowWriter& row, std::string_view left, std::string_view right) {
  row.Blanks(kTextIndent).Put(left).Put("\t").Put(right).Put("\r\n");
}

}  // namespace

void SendPrinterSetup(Printer& printer, Console& console, Clock& clock) {
  printer.Print(kPrinterSetup);
  std::string time = clock.Time();
  // The screen is rewritten only when it shows another time, so rows printed within the same
  // displayed time leave it alone.
  if (!ShowsTime(console.screen(), time)) RefreshTime(console, time);
}

void PrintLabelRow(Printer& printer, std::string_view definition, const LabelSide& left, const LabelSide& right) {
  RowWriter row(definition);
  PutTagLine(row, definition, left.record_number, right.record_number);
  for (size_t i = 0; i < left.lines.lengths.size(); ++i) PutTextLine(row, left.lines[i], right.lines[i]);
  printer.Print(row.bytes());
}

void PrintAlignmentRow(Printer& printer, std::string_view definition) {
  RowWriter row(definition);
  PutTagLine(row, definition, kAlignmentLeftNumber, kAlignmentRightNumber);
  // The marks are as wide as the longest label line, 41 bytes, so the alignment row fits the same
  // buffer.
  const std::string marks(kAlignmentMarks, 'x');
  for (size_t i = 0; i < kTextLines; ++i) PutTextLine(row, marks, marks);
  printer.Print(row.bytes());
}

}  // namespace labels
