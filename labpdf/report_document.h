// A labreport job laid out again as a document on paper, from what ReportReader reads of it.
//
// Every page: the title ("COMPANY MAILING LIST", 14 pt bold, wrapped when it is wider than the
// page), the prepared-by line with the
// date and time and "PAGE n OF m" at the right (8 pt), then a table with its column heads.
// The listing is one table: a row for each record with its number, the name as "LAST, FIRST",
// address 1 and address 2 stacked in one cell, city and state, zip and phone, without end
// markers; then "END OF FILE". Each summary (city, zip code) starts a page of its own, a table
// of zip, city and state, count. Text is DejaVu Sans, 9 pt in the tables; a cell's text
// wraps at blanks (a word wider than its cell at any character), so nothing runs over;
// a row goes whole onto the next page when it does not fit. Margins are 0.5 in on every side.
//
// The report's own page breaks (57 lines to a form) are not kept: rows flow from page to page.
// m, the document's page count, comes from a first pass over the job that lays the pages out
// without drawing them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "labpdf/page_output.h"
#include "labpdf/paper.h"
#include "labpdf/report_reader.h"
#include "labpdf/text_font.h"

namespace labels {

class ReportDocument : public ReportSink {
 public:
  static constexpr double kMargin = 36;
  static constexpr double kTitleSize = 14;
  static constexpr double kSmallSize = 8;
  static constexpr double kSectionSize = 11;
  static constexpr double kTableSize = 9;

  // Draws on output, numbering the pages "OF total_pages"; with no output, only counts them.
  ReportDocument(double page_width, double page_height, TextFont& font, PageOutput* output, int total_pages);

  void Heading(const ReportHeading& heading, ReportSection section) override;
  void ListingRow(int64_t number, const LabelRecord& record) override;
  void EndOfFile() override;
  void SummaryRow(ReportSection section, std::string_view zip, std::string_view city_state, int64_t count) override;
  // Ends the last page.
  void Finish();
  int pages() const { return pages_; }

 private:
  struct Column {
    const char* head;
    double share;  // of the width between the margins
    bool right;    // aligned right
  };
  struct PageRule {
    double y, width;
  };

  const std::vector<Column>& Columns() const;
  void NewPage();
  void EndPage();
  // A row of the table: each cell's text, its lines apart by "\n".
  void Row(std::span<const std::string> cells);
  void Text(std::string_view text, double x, double baseline, double size, bool bold = false);
  // A rule across the page at y, drawn when the page ends.
  void Rule(double y, double width);
  void DrawRules();
  // Adds to lines the lines of text no wider than width at size: wrapped at blanks, a word
  // wider than width wherever it must be. Each line is a piece of text, so its words must be
  // one blank apart, as ShownBytes leaves them.
  void Wrap(std::string_view text, double width, double size, bool bold, std::vector<std::string_view>& lines);

  double width_, height_;
  TextFont& font_;
  PageOutput* output_;
  int total_pages_;
  cairo_t* page_ = nullptr;
  std::vector<PageRule> rules_;
  // The row being laid out: its cells' text, their lines (pieces of it) and where each cell's
  // lines start, kept from row to row for their room.
  std::array<std::string, 6> cells_;
  std::vector<std::string_view> lines_;
  std::array<size_t, 7> first_line_{};
  bool on_page_ = false;
  int pages_ = 0;
  double y_ = 0;  // the top of the next row
  ReportHeading heading_;
  bool headed_ = false;
  ReportSection section_ = ReportSection::kListing;
};

}  // namespace labels
