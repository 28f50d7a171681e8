#include "labpdf/report_document.h"

#include <algorithm>

#include "core/jobs/report_lines.h"
#include "labpdf/address_block.h"

namespace labels {
namespace {

constexpr double kLine = 11;  // the distance of two lines of a table's text
constexpr double kPad = 3;    // between a cell's text and its edges
constexpr double kBottomPad = 2;

std::string FieldText(const LabelRecord& record, Field field) { return ShownBytes(TextOf(record.Get(field))); }

std::string Joined(const std::string& first, std::string_view separator, const std::string& second) {
  std::string joined = first;
  if (!first.empty() && !second.empty()) joined += separator;
  joined += second;
  return joined;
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

void ReportDocument::Text(const std::string& text, double x, double baseline, double size, bool bold) {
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
  std::vector<std::string> title =
      Wrap(Joined(ShownBytes(heading_.company), " ", "MAILING LIST"), right - kMargin, kTitleSize, true);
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

std::vector<std::string> ReportDocument::Wrap(const std::string& text, double width, double size, bool bold) {
  std::vector<std::string> lines;
  std::string line;
  // The sum of the line's advances, added from its first byte as TextFont::WidthOfBytes adds
  // them, so a line fits here exactly when its width fits.
  double line_advance = 0;
  auto fits = [&](double advance) { return advance * size <= width; };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word(text.data() + at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    double joined = line.empty() ? 0 : line_advance + font_.AdvanceOfByte(' ', bold);
    for (char byte : word) joined += font_.AdvanceOfByte(byte, bold);
    if (fits(joined)) {
      if (!line.empty()) line += ' ';
      line += word;
      line_advance = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    line_advance = 0;
    // A word wider than the cell is broken where it must be.
    for (char byte : word) {
      double longer = line_advance + font_.AdvanceOfByte(byte, bold);
      if (!line.empty() && !fits(longer)) {
        lines.push_back(line);
        line.clear();
        longer = 0 + font_.AdvanceOfByte(byte, bold);
      }
      line += byte;
      line_advance = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ReportDocument::Row(const std::vector<std::string>& cells) {
  const std::vector<Column>& columns = Columns();
  double inner = width_ - 2 * kMargin;
  Cells wrapped;
  size_t most = 1;
  for (size_t i = 0; i < columns.size(); ++i) {
    std::vector<std::string> lines;
    // A cell's text is given line by line ("\n" between them), each wrapped on its own.
    size_t at = 0;
    while (at <= cells[i].size()) {
      size_t end = std::min(cells[i].find('\n', at), cells[i].size());
      for (std::string& line : Wrap(cells[i].substr(at, end - at), columns[i].share * inner - 2 * kPad, kTableSize))
        lines.push_back(std::move(line));
      at = end + 1;
    }
    most = std::max(most, lines.size());
    wrapped.push_back(std::move(lines));
  }
  double height = kPad + (static_cast<double>(most) - 1) * kLine +
                  kTableSize * (TextFont::kAscent + TextFont::kDescent) + kBottomPad;
  if (!on_page_ || y_ + height > height_ - kMargin) NewPage();
  double x = kMargin;
  for (size_t i = 0; i < columns.size(); ++i) {
    double cell = columns[i].share * inner;
    double baseline = y_ + kPad + kTableSize * TextFont::kAscent;
    for (const std::string& line : wrapped[i]) {
      double text_x = columns[i].right ? x + cell - kPad - font_.WidthOfBytes(line, kTableSize) : x + kPad;
      Text(line, text_x, baseline, kTableSize);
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
  std::string area = ShownBytes(record.Get(Field::kAreaCode));
  std::string phone = ShownBytes(record.Get(Field::kPhoneNumber));
  if (phone.size() == 7) phone = phone.substr(0, 3) + '-' + phone.substr(3);
  Row({std::to_string(number), Joined(FieldText(record, Field::kLastName), ", ", FieldText(record, Field::kFirstName)),
       Joined(FieldText(record, Field::kAddress1), "\n", FieldText(record, Field::kAddress2)),
       FieldText(record, Field::kCityState), ShownBytes(record.Get(Field::kZip)), Joined(area, " ", phone)});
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
  Row({ShownBytes(zip), ShownBytes(TextOf(city_state)), std::to_string(count)});
}

void ReportDocument::Finish() { EndPage(); }

}  // namespace labels
