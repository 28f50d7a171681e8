#include "lablist/sheet_ods.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "lablist/sheet_values.h"
#include "lablist/sheet_xml.h"

namespace labels {
namespace {

// Rows past this many repeats of one row are not handed on: a table's end is often one row
// "repeated" to the sheet's last line.
constexpr long long kMostRepeats = 65536;
// A cell's text grows by the spaces it asks for by count only up to kLongestCell, and a row by
// repeated cells only up to kLongestRow: a few bytes of XML never ask for gigabytes.
constexpr size_t kLongestCell = 64 * 1024;
constexpr size_t kLongestRow = 1024 * 1024;

long long NumberOf(const char* text, long long otherwise) { return text ? std::strtoll(text, nullptr, 10) : otherwise; }

std::string ValueOf(const XmlAttributes& attributes, std::string_view name) {
  const char* value = attributes.Find(name);
  return value ? value : "";
}

// The chosen table's rows, each handed on (as often as it repeats) at its end.
class TableRows : public XmlHandler {
 public:
  TableRows(const std::string& worksheet, const SheetRowSink& on_row) : worksheet_(worksheet), on_row_(on_row) {}
  bool found() const { return found_; }

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "table:table") return StartTable(attributes);
    if (!in_table_ || nested_ > 0) return;
    if (name == "table:table-row" && !in_row_) {
      in_row_ = true;
      repeated_ = std::max(1LL, NumberOf(attributes.Find("table:number-rows-repeated"), 1));
      row_.values.clear();
      filled_ = 0;
      row_bytes_ = 0;
    } else if ((name == "table:table-cell" || name == "table:covered-table-cell") && in_row_ && !in_cell_) {
      StartCell(attributes);
    } else if (in_cell_) {
      StartInCell(name, attributes);
    }
  }

  void End(std::string_view name) override {
    if (name == "table:table") {
      if (nested_ > 0) {
        --nested_;
      } else if (in_table_) {
        in_table_ = false;
        done_ = true;
      }
      return;
    }
    if (!in_table_ || nested_ > 0) return;
    if (in_cell_ && depth_ > 0) {
      if (skipped_ == depth_) skipped_ = 0;
      if (depth_ == 1) in_paragraph_ = false;
      --depth_;
    } else if ((name == "table:table-cell" || name == "table:covered-table-cell") && in_cell_) {
      in_cell_ = false;
      AddCells(typed_ ? *typed_ : text_);
    } else if (name == "table:table-row" && in_row_) {
      in_row_ = false;
      HandOn();
    }
  }

  void Text(std::string_view text) override {
    if (in_paragraph_ && skipped_ == 0) text_.append(text);
  }
  bool Done() const override { return done_; }

 private:
  void StartTable(const XmlAttributes& attributes) {
    if (in_table_) {
      ++nested_;  // a table inside a cell: none of its rows are the table's
    } else if (!found_ && (worksheet_.empty() || ValueOf(attributes, "table:name") == worksheet_)) {
      found_ = in_table_ = true;
    }
  }

  void StartCell(const XmlAttributes& attributes) {
    in_cell_ = true;
    cell_repeat_ = std::max(1LL, NumberOf(attributes.Find("table:number-columns-repeated"), 1));
    std::string type = ValueOf(attributes, "office:value-type");
    typed_.reset();
    if (type == "float" || type == "percentage" || type == "currency") {
      typed_ = NumberText(ValueOf(attributes, "office:value"));
    } else if (type == "date") {
      typed_ = ValueOf(attributes, "office:date-value");
    } else if (type == "boolean") {
      std::string value = ValueOf(attributes, "office:boolean-value");
      typed_ = value == "true" || value == "1" ? "TRUE" : "FALSE";
    }
    text_.clear();
    paragraphs_ = 0;
    depth_ = skipped_ = 0;
    in_paragraph_ = false;
  }

  // A cell's paragraphs are its text; its annotations are left out.
  void StartInCell(std::string_view name, const XmlAttributes& attributes) {
    ++depth_;
    if (skipped_ == 0 && name == "office:annotation") skipped_ = depth_;
    if (skipped_ > 0) return;
    if (depth_ == 1 && name == "text:p") {
      if (paragraphs_++ > 0) text_ += '\n';
      in_paragraph_ = true;
    } else if (in_paragraph_) {
      if (name == "text:s") Expand(" ", NumberOf(attributes.Find("text:c"), 1));
      if (name == "text:tab") text_ += '\t';
      if (name == "text:line-break") text_ += '\n';
    }
  }

  // Spaces asked for by count: a cell's text takes them only up to kLongestCell.
  void Expand(const char* piece, long long times) {
    for (long long i = 0; i < std::max(1LL, times) && text_.size() < kLongestCell; ++i) text_ += piece;
  }

  void AddCells(const std::string& text) {
    if (text.empty()) {
      row_.values.resize(static_cast<size_t>(std::min<long long>(
          static_cast<long long>(row_.values.size()) + cell_repeat_, static_cast<long long>(kMostColumns))));
      return;
    }
    for (long long i = 0; i < cell_repeat_ && row_.values.size() < kMostColumns && row_bytes_ < kLongestRow; ++i) {
      row_.values.push_back(text);
      row_bytes_ += text.size();
    }
    filled_ = row_.values.size();
  }

  void HandOn() {
    row_.values.resize(filled_);
    int first_line = line_ + 1;
    line_ = static_cast<int>(std::min<long long>(line_ + std::min(repeated_, 1LL << 24), INT_MAX / 2));
    if (filled_ == 0) return;
    for (long long i = 0; i < std::min(repeated_, kMostRepeats) && !done_; ++i) {
      CsvRow copy = row_;  // the reader may take the values
      copy.line = first_line + static_cast<int>(i);
      done_ = !on_row_(copy);
    }
  }

  const std::string& worksheet_;
  const SheetRowSink& on_row_;
  bool found_ = false, in_table_ = false, in_row_ = false, in_cell_ = false, done_ = false;
  int nested_ = 0;
  int depth_ = 0;    // of the element inside the cell, 1 for the cell's own children
  int skipped_ = 0;  // the depth of the annotation being left out, 0 outside one
  bool in_paragraph_ = false;
  int paragraphs_ = 0;
  long long repeated_ = 1, cell_repeat_ = 1;
  std::optional<std::string> typed_;
  std::string text_;
  CsvRow row_;
  size_t filled_ = 0, row_bytes_ = 0;
  int line_ = 0;
};

}  // namespace

void ReadOds(const SheetZip& zip, const std::string& worksheet, const SheetRowSink& on_row,
             std::vector<Problem>& problems) {
  auto fail = [&](const std::string& message) { problems.push_back({0, 0, message}); };
  TableRows rows(worksheet, on_row);
  XmlOutcome read = ParseMember(zip, "content.xml", rows);
  if (read.read == XmlRead::kMissing) return fail("no content.xml in the file: it is no ODS spreadsheet");
  if (read.read == XmlRead::kMalformed) return fail("content.xml is no XML: " + read.error);
  if (!rows.found()) fail(worksheet.empty() ? "the spreadsheet has no table" : "no worksheet " + worksheet);
}

}  // namespace labels
