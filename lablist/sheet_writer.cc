#include "lablist/sheet_writer.h"

#include <xlsxwriter.h>

#include "lablist/sheet_zip.h"

namespace labels {
namespace {

// The parts libxlsxwriter writes for one worksheet of text cells.
constexpr const char* kWorkbookParts[] = {
    "[Content_Types].xml", "_rels/.rels",   "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml", "xl/workbook.xml",
    "xl/theme/theme1.xml", "xl/styles.xml", "docProps/core.xml",          "docProps/app.xml"};

// Whether the XML text ends with the end tag of its first element.
bool EndsWhole(std::string_view xml) {
  size_t start = 0;
  while ((start = xml.find('<', start)) != std::string_view::npos && start + 1 < xml.size() &&
         (xml[start + 1] == '?' || xml[start + 1] == '!'))
    ++start;
  if (start == std::string_view::npos) return false;
  size_t end = xml.find_first_of(" \t\r\n/>", start + 1);
  if (end == std::string_view::npos) return false;
  std::string closing = "</" + std::string(xml.substr(start + 1, end - start - 1)) + ">";
  while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r' || xml.back() == ' ')) xml.remove_suffix(1);
  return xml.ends_with(closing);
}

}  // namespace

bool IsWholeXlsx(std::string_view bytes) {
  std::unique_ptr<SheetZip> zip = SheetZip::Open(bytes);
  if (!zip) return false;
  for (const char* part : kWorkbookParts) {
    std::optional<std::string> xml = zip->Read(part);
    if (!xml || !EndsWhole(*xml)) return false;
  }
  return true;
}

std::string WriteXlsx(const std::string& path, const std::vector<std::string>& header, size_t rows,
                      const SheetRowValues& values) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;  // each row goes out as it is written
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (!workbook) return "cannot create the workbook";
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Labels");
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format(text, "@");  // a text cell stays text when it is typed over
  lxw_col_t columns = 0;
  for (const std::string& name : header) worksheet_write_string(sheet, 0, columns++, name.c_str(), nullptr);
  worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(columns - 1), LXW_DEF_COL_WIDTH, text);
  std::vector<std::string> row_values;
  for (size_t row = 0; row < rows; ++row) {
    values(row, row_values);
    lxw_col_t column = 0;
    for (const std::string& value : row_values) {
      if (!value.empty()) worksheet_write_string(sheet, static_cast<lxw_row_t>(row + 1), column, value.c_str(), text);
      ++column;
    }
  }
  lxw_error error = workbook_close(workbook);
  return error == LXW_NO_ERROR ? "" : lxw_strerror(error);
}

}  // namespace labels
