#include "lablist/sheet_writer.h"

#include "lablist/sheet_libraries.h"
#include "lablist/sheet_zip.h"

namespace labels {
namespace {

// The parts libxlsxwriter writes for one worksheet of text cells.
constexpr const char* kWorkbookParts[] = {
    "[Content_Types].xml", "_rels/.rels",   "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml", "xl/workbook.xml",
    "xl/theme/theme1.xml", "xl/styles.xml", "docProps/core.xml",          "docProps/app.xml"};

// As much of a part's start as holds the name of its first element, and of its end as holds
// its end tag: the parts the library writes name it within their first line.
constexpr size_t kEndBytes = 4096;
constexpr std::string_view kBlanks = "\n\r ";

// The last kEndBytes of kept and more.
void KeepLast(std::string& kept, std::string_view more) {
  if (more.size() >= kEndBytes) {
    kept.assign(more.substr(more.size() - kEndBytes));
    return;
  }
  kept.append(more);
  if (kept.size() > kEndBytes) kept.erase(0, kept.size() - kEndBytes);
}

// Whether a part's XML ends with the end tag of its first element, told from its pieces as
// they are inflated: its start, and its end before the blanks that follow its last byte.
class PartEnds {
 public:
  void Take(std::string_view piece) {
    if (head_.size() < kEndBytes) head_.append(piece.substr(0, kEndBytes - head_.size()));
    size_t last = piece.find_last_not_of(kBlanks);
    if (last == std::string_view::npos) {
      KeepLast(blanks_, piece);
      return;
    }
    KeepLast(tail_, blanks_);
    KeepLast(tail_, piece.substr(0, last + 1));
    blanks_.assign(piece.substr(last + 1));
  }

  bool Whole() const {
    std::string_view xml = head_;
    size_t start = 0;
    while ((start = xml.find('<', start)) != std::string_view::npos && start + 1 < xml.size() &&
           (xml[start + 1] == '?' || xml[start + 1] == '!'))
      ++start;
    if (start == std::string_view::npos) return false;
    size_t end = xml.find_first_of(" \t\r\n/>", start + 1);
    if (end == std::string_view::npos) return false;
    std::string closing = "</" + std::string(xml.substr(start + 1, end - start - 1)) + ">";
    return tail_.ends_with(closing);
  }

 private:
  std::string head_, tail_, blanks_;
};

}  // namespace

bool IsWholeXlsx(std::string_view bytes) {
  std::unique_ptr<SheetZip> zip = SheetZip::Open(bytes);
  if (!zip) return false;
  for (const char* part : kWorkbookParts) {
    PartEnds ends;
    bool read = zip->Stream(part, [&](std::string_view piece) {
      ends.Take(piece);
      return true;
    });
    if (!read || !ends.Whole()) return false;
  }
  return true;
}

std::string WriteXlsx(const std::string& path, const std::vector<std::string>& header, size_t rows,
                      const SheetRowValues& values) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;  // each row goes out as it is written
  lxw_workbook* workbook = Xlsx().workbook_new_opt(path.c_str(), &options);
  if (!workbook) return "cannot create the workbook";
  lxw_worksheet* sheet = Xlsx().workbook_add_worksheet(workbook, "Labels");
  lxw_format* text = Xlsx().workbook_add_format(workbook);
  // Each row goes to the sheet's own temporary file: with none to be had (or no memory) the
  // library gives no sheet, and nothing may be written to it.
  if (!sheet || !text) {
    Xlsx().workbook_free(workbook);
    return "cannot make the worksheet's temporary file";
  }
  Xlsx().format_set_num_format(text, "@");  // a text cell stays text when it is typed over
  lxw_col_t columns = 0;
  for (const std::string& name : header) Xlsx().worksheet_write_string(sheet, 0, columns++, name.c_str(), nullptr);
  Xlsx().worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(columns - 1), LXW_DEF_COL_WIDTH, text);
  std::vector<std::string> row_values;
  for (size_t row = 0; row < rows; ++row) {
    values(row, row_values);
    lxw_col_t column = 0;
    for (const std::string& value : row_values) {
      if (!value.empty())
        Xlsx().worksheet_write_string(sheet, static_cast<lxw_row_t>(row + 1), column, value.c_str(), text);
      ++column;
    }
  }
  lxw_error error = Xlsx().workbook_close(workbook);
  return error == LXW_NO_ERROR ? "" : Xlsx().strerror(error);
}

}  // namespace labels
