// The labels of a labprint job, read back from its printer stream (label_row.h writes it):
// each row is the set-up line, the tag line and four text lines; the tag line carries each
// side's definition and record number, a text line each side's line of text. Labels come out
// in the order they were printed, left before right; an empty side (number 0) is no label.
// The alignment rows (1234 and 5678 over lines of "x") are labels like any other: they show
// where the labels of the job will be. Lines that do not fit this layout are passed over
// until the next set-up line. Fed in any chunks; keeps one row.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace labels {

struct PrintedLabel {
  std::string definition;  // as printed on the tag
  std::string number;      // the record number as printed, without the blanks before it
  std::array<std::string, 4> lines;
};

// An alignment label: the numbers 1234 and 5678 over lines of "x", which show where the labels
// of the job will be.
bool IsAlignmentLabel(const PrintedLabel& label);

class LabelJobReader {
 public:
  using LabelSink = std::function<void(const PrintedLabel&)>;
  explicit LabelJobReader(LabelSink sink) : sink_(std::move(sink)) {}

  // True when a stream that starts with these bytes is a labprint job (or, with fewer bytes
  // than the set-up sequence, may be one).
  static bool StartsLabelJob(std::string_view start);

  void Feed(std::string_view bytes);
  void Finish();

 private:
  void Line(std::string_view line);
  void EndRow();

  static constexpr size_t kLongestLine = 1024;

  LabelSink sink_;
  std::string line_;
  bool too_long_ = false;
  int row_line_ = -1;  // -1 outside a row, 0 the tag line, 1-4 the text lines
  PrintedLabel left_, right_;
};

}  // namespace labels
