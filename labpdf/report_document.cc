#include "labpdf/report_document.h"

#include <algorithm>
#include <charconv>

#include "core/jobs/report_lines.h"
#include "labpdf/address_block.h"

namespace labels {
namespace {

constexpr double kLine = 11;  // the distance of two lines of a table's text
constexpr double kPad = 3;    // between a cell's text and its edges
constexpr double kBottomPad = 2;

std::string Joined(const std::string& first, std::string_view separator, const std::string& second) {
  std::string joined = first;
  if (!first.empty() && !second.empty()) joined += separator;
  joined += second;
  return joined;
}

// cell: the shown bytes of first and of second, separator between them when both show some.
void SetJoined(std::string& cell, std::string_view first, std::string_view separator, std::string_view second) {
  cell.clear();
  AppendShownBytes(cell, first);
  size_t first_size = cell.size();
  if (first_size == 0) {
    AppendShownBytes(cell, second);
    return;
  }
  cell += separator;
  AppendShownBytes(cell, second);
  if (cell.size() == first_size + separator.size()) cell.resize(first_size);
}

void SetShown(std::string& cell, std::string_view bytes) {
  cell.clear();
  AppendShownBytes(cell, bytes);
}

void SetNumber(std::string& cell, int64_t number) {
  char digits[24];
  cell.assign(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

ReportDocument::ReportDocument(double page_width, double page_height, TextFont& font, PageOutput* output,
                               int total_pages)
    : width_(page_width), height_(page_height), font_(font), output_(output), total_pages_(total_pages) {}

const std::vector<ReportDocument::Column>& ReportDocument::Columns() const {
  static const std::vector<Column> kListing = {{"NO.", 0.07, true},      {"NAME", 0.21, false},
                                               {"ADDRESS", 0.29, false}, {"CITY STATE", 0.20, false},
                                               {"ZIP", 0.09, false},     {"PHONE", 0.14, false}};
  static const std::vector<Column> kSummary = {
      {"ZIP", 0.15, false}, {"CITY STATE", 0.65, false}, {"COUNT", 0.20, true}};
  return section_ == ReportSection::kListing ? kListing : kSummary;
}

void ReportDocument::Text(std::string_view text, double x, double baseline, double size, bool bold) {
  if (page_) font_.AddBytes(text, x, baseline, size, bold);
}

void ReportDocument::Rule(double y, double width) {
  if (page_) rules_.push_back({y, width});
}

void ReportDocument::DrawRules() {
  // One stroke for all the rules of a width: cairo's PDF output spends far more on each
  // stroke than on each line of a path.
  std::stable_sort(rules_.begin(), rules_.end(),
                   [](const PageRule& a, const PageRule& b) { return a.width < b.width; });
  for (size_t at = 0; at < rules_.size();) {
    double width = rules_[at].width;
    for (; at < rules_.size() && rules_[at].width == width; ++at) {
      cairo_move_to(page_, kMargin, rules_[at].y);
      cairo_line_to(page_, width_ - kMargin, rules_[at].y);
    }
    cairo_set_line_width(page_, width);
    cairo_stroke(page_);
  }
  rules_.clear();
}

void ReportDocument::NewPage() {
  EndPage();
  ++pages_;
  on_page_ = true;
  if (output_) page_ = output_->BeginPage(width_, height_);
  double right = width_ - kMargin;
  double y = kMargin + kTitleSize * TextFont::kAscent;
  // A company name too long for one line wraps, as a cell's text does.
  std::string title_text = Joined(ShownBytes(heading_.company), " ", "MAILING LIST");
  std::vector<std::string_view> title;
  Wrap(title_text, right - kMargin, kTitleSize, true, title);
  for (size_t line = 0; line < title.size(); ++line) {
    if (line > 0) y += kTitleSize * 1.2;
    Text(title[line], kMargin, y, kTitleSize, true);
  }
  y += kTitleSize * TextFont::kDescent + kSmallSize * 1.4;
  Text(std::string(kPreparer), kMargin, y, kSmallSize);
  std::string page = ShownBytes(heading_.date) + " / " + ShownBytes(heading_.time) + "    PAGE " +
                     std::to_string(pages_) + " OF " + std::to_string(total_pages_);
  Text(page, right - font_.WidthOfBytes(page, kSmallSize), y, kSmallSize);
  y += kSmallSize * TextFont::kDescent + 6;
  if (section_ != ReportSection::kListing) {
    y += kSectionSize * TextFont::kAscent + 2;
    Text(section_ == ReportSection::kCitySummary ? "CITY SUMMARY" : "ZIP CODE SUMMARY", kMargin, y, kSectionSize, true);
    y += kSectionSize * TextFont::kDescent + 4;
  }
  // The column heads, ruled off from the rows.
  double x = kMargin, inner = width_ - 2 * kMargin;
  double baseline = y + kPad + kSmallSize * TextFont::kAscent;
  for (const Column& column : Columns()) {
    double cell = column.share * inner;
    double text_x = column.right ? x + cell - kPad - font_.WidthOfBytes(column.head, kSmallSize, true) : x + kPad;
    Text(column.head, text_x, baseline, kSmallSize, true);
    x += cell;
  }
  y = baseline + kSmallSize * TextFont::kDescent + kBottomPad;
  Rule(y, 0.75);
  y_ = y + 1;
}

void ReportDocument::EndPage() {
  if (!on_page_) return;
  if (page_) {
    DrawRules();
    font_.DrawAdded(page_);
    output_->EndPage();
  }
  page_ = nullptr;
  on_page_ = false;
}

void ReportDocument::Wrap(std::string_view text, double width, double size, bool bold,
                          std::vector<std::string_view>& lines) {
  // The line is text from line_start to line_end. Its advance is the sum of its bytes', added
  // from its first byte as TextFont::WidthOfBytes adds them, so a line fits here exactly when
  // its width fits.
  size_t line_start = 0, line_end = 0;
  bool in_line = false;
  double line_advance = 0;
  auto fits = [&](double advance) { return advance * size <= width; };
  // Most text fits whole: its advance is the one the words would add up to, so it is one line.
  double whole = 0;
  for (char byte : text) whole += font_.AdvanceOfByte(byte, bold);
  if (fits(whole)) {
    if (!text.empty()) lines.push_back(text);
    return;
  }
  auto end_line = [&](size_t end) {
    lines.push_back(text.substr(line_start, end - line_start));
    in_line = false;
  };
  size_t at = 0;
  while (at < text.size()) {
    size_t word = at;
    size_t end = std::min(text.find(' ', at), text.size());
    at = end + 1;
    if (end == word) continue;
    double joined = in_line ? line_advance + font_.AdvanceOfByte(' ', bold) : 0;
    for (size_t byte = word; byte < end; ++byte) joined += font_.AdvanceOfByte(text[byte], bold);
    if (fits(joined)) {
      if (!in_line) line_start = word;
      in_line = true;
      line_end = end;
      line_advance = joined;
      continue;
    }
    if (in_line) end_line(line_end);
    line_advance = 0;
    // A word wider than the cell is broken where it must be.
    for (size_t byte = word; byte < end; ++byte) {
      double longer = line_advance + font_.AdvanceOfByte(text[byte], bold);
      if (in_line && !fits(longer)) {
        end_line(byte);
        longer = 0 + font_.AdvanceOfByte(text[byte], bold);
      }
      if (!in_line) line_start = byte;
      in_line = true;
      line_end = byte + 1;
      line_advance = longer;
    }
  }
  if (in_line) end_line(line_end);
}

void ReportDocument::Row(std::span<const std::string> cells) {
  const std::vector<Column>& columns = Columns();
  double inner = width_ - 2 * kMargin;
  lines_.clear();
  size_t most = 1;
  for (size_t i = 0; i < columns.size(); ++i) {
    first_line_[i] = lines_.size();
    std::string_view text = cells[i];
    // A cell's text is given line by line ("\n" between them), each wrapped on its own.
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = std::min(text.find('\n', at), text.size());
      Wrap(text.substr(at, end - at), columns[i].share * inner - 2 * kPad, kTableSize, false, lines_);
      at = end + 1;
    }
    most = std::max(most, lines_.size() - first_line_[i]);
  }
  first_line_[columns.size()] = lines_.size();
  double height = kPad + (static_cast<double>(most) - 1) * kLine +
                  kTableSize * (TextFont::kAscent + TextFont::kDescent) + kBottomPad;
  if (!on_page_ || y_ + height > height_ - kMargin) NewPage();
  double x = kMargin;
  for (size_t i = 0; page_ && i < columns.size(); ++i) {
    double cell = columns[i].share * inner;
    double baseline = y_ + kPad + kTableSize * TextFont::kAscent;
    for (size_t line = first_line_[i]; line < first_line_[i + 1]; ++line) {
      double text_x = columns[i].right ? x + cell - kPad - font_.WidthOfBytes(lines_[line], kTableSize) : x + kPad;
      Text(lines_[line], text_x, baseline, kTableSize);
      baseline += kLine;
    }
    x += cell;
  }
  y_ += height;
  Rule(y_, 0.25);
}

void ReportDocument::Heading(const ReportHeading& heading, ReportSection section) {
  heading_ = heading;
  bool new_section = !headed_ || section != section_;
  headed_ = true;
  section_ = section;
  if (new_section) NewPage();
}

void ReportDocument::ListingRow(int64_t number, const LabelRecord& record) {
  SetNumber(cells_[0], number);
  SetJoined(cells_[1], TextOf(record.Get(Field::kLastName)), ", ", TextOf(record.Get(Field::kFirstName)));
  SetJoined(cells_[2], TextOf(record.Get(Field::kAddress1)), "\n", TextOf(record.Get(Field::kAddress2)));
  SetShown(cells_[3], TextOf(record.Get(Field::kCityState)));
  SetShown(cells_[4], record.Get(Field::kZip));
  // The area code and the number, a number of seven bytes as NNN-NNNN.
  std::string& phone = cells_[5];
  SetShown(phone, record.Get(Field::kAreaCode));
  size_t area = phone.size();
  if (area > 0) phone += ' ';
  size_t digits = phone.size();
  AppendShownBytes(phone, record.Get(Field::kPhoneNumber));
  if (phone.size() == digits) {
    phone.resize(area);
  } else if (phone.size() - digits == 7) {
    phone.insert(digits + 3, 1, '-');
  }
  Row(std::span<const std::string>(cells_.data(), 6));
}

void ReportDocument::EndOfFile() {
  // A report of summaries alone prints the end of its empty listing before any page.
  if (!headed_) return;
  double height = kLine + kTableSize * TextFont::kAscent;
  if (!on_page_ || y_ + height > height_ - kMargin) NewPage();
  Text("END OF FILE", kMargin + kPad, y_ + kLine + kTableSize * TextFont::kAscent, kTableSize);
  y_ += height + kLine;
}

void ReportDocument::SummaryRow(ReportSection, std::string_view zip, std::string_view city_state, int64_t count) {
  SetShown(cells_[0], zip);
  SetShown(cells_[1], TextOf(city_state));
  SetNumber(cells_[2], count);
  Row(std::span<const std::string>(cells_.data(), 3));
}

void ReportDocument::Finish() { EndPage(); }

}  // namespace labels
