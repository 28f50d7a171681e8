/*
 * Rebuilds labels from a printer stream that arrives in chunks of any size. Feed gathers bytes
 * into lines and hands each complete one to Line, which moves row_line_ from the set-up line
 * through the tag line and the four text lines; EndRow then passes the sides to the sink. Whatever
 * breaks the layout sets row_line_ to -1, and lines are then ignored until the next set-up line.
 */
#include "core/jobs/label_job_reader.h"

#include <string>

#include "core/jobs/label_job_format.h"

namespace labels {
namespace {

// The CR LF is left off because Feed takes it away before a line is compared.
const std::string_view kSetupLine = kPrinterSetup.substr(0, kPrinterSetup.size() - 2);

bool AllBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A tag: blanks, the definition, the number in 4 columns. False when it is not one.
bool ReadTag(std::string_view tag, size_t blanks, PrintedLabel& label) {
  if (tag.size() < blanks + kNumberWidth || !AllBlank(tag.substr(0, blanks))) return false;
  label.definition = std::string(tag.substr(blanks, tag.size() - blanks - kNumberWidth));
  std::string_view number = tag.substr(tag.size() - kNumberWidth);
  // A number column of blanks gives npos, which min turns into the column's width, so the number
  // is empty and substr does not throw. "   7" gives "7".
  label.number = std::string(number.substr(std::min(number.find_first_not_of(' '), number.size())));
  return true;
}

}  // namespace

// The marks are tested as well as the number, so a real record 1234 is not taken for an alignment
// label.
bool IsAlignmentLabel(const PrintedLabel& label) {
  const std::string marks(kAlignmentMarks, 'x');
  return (label.number == std::to_string(kAlignmentLeftNumber) ||
          label.number == std::to_string(kAlignmentRightNumber)) &&
         label.lines[0] == marks;
}

bool LabelJobReader::StartsLabelJob(std::string_view start) {
  // Only as many bytes as both have are compared, so an empty start gives true.
  size_t length = std::min(start.size(), kPrinterSetup.size());
  return start.substr(0, length) == kPrinterSetup.substr(0, length);
}

void LabelJobReader::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    // A line longer than any of a row is none of a row: only its length is kept.
    std::string_view piece = bytes.substr(0, end);
    if (line_.size() + piece.size() > kLongestLine) {
      too_long_ = true;
      line_.clear();
    } else {
      line_.append(piece);
    }
    // The line goes on in the next chunk: line_ and too_long_ keep their state until its line end
    // comes.
    if (end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
    if (too_long_) {
      too_long_ = false;
      row_line_ = -1;
    } else if (!line_.empty() && line_.back() == '\r') {
      line_.pop_back();
      Line(line_);
    } else {
      // A line ended by LF without CR is no line of a row, so the row in progress is given up.
      row_line_ = -1;
    }
    line_.clear();
  }
}

void LabelJobReader::Line(std::string_view line) {
  // Tested before the row's state, so a set-up line in the middle of a row drops that row and
  // starts a new one.
  if (line == kSetupLine) {
    row_line_ = 0;
    return;
  }
  if (row_line_ < 0) return;
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    row_line_ = -1;
    return;
  }
  std::string_view before = line.substr(0, tab), after = line.substr(tab + 1);
  if (row_line_ == 0) {
    left_ = right_ = PrintedLabel{};
    if (!ReadTag(before, kTagBlanksLeft, left_) || !ReadTag(after, kTagBlanksRight, right_)) {
      row_line_ = -1;
      return;
    }
  } else {
    if (before.size() < kTextIndent || !AllBlank(before.substr(0, kTextIndent))) {
      row_line_ = -1;
      return;
    }
    // Text lines are counted from 1 and the array from 0: row_line_ 1 fills lines[0].
    left_.lines[row_line_ - 1] = std::string(before.substr(kTextIndent));
    right_.lines[row_line_ - 1] = std::string(after);
  }
  // The tag line and four text lines take the count from 0 to 5, which completes the row.
  if (++row_line_ == 5) EndRow();
}

void LabelJobReader::EndRow() {
  row_line_ = -1;
  for (const PrintedLabel* side : {&left_, &right_}) {
    if (side->number != "0") sink_(*side);
  }
}

// A row still incomplete at the end of the stream is dropped, and the reader can then be fed
// another stream.
void LabelJobReader::Finish() {
  line_.clear();
  too_long_ = false;
  row_line_ = -1;
}

}  // namespace labels
