#include "lablist/sheet_writer.h"

#include <xlsxwriter.h>

#include "core/files/list_entry.h"

namespace labels {

std::string WriteXlsx(const std::string& path, const std::vector<LabelRecord>& records, bool with_status) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;  // each row goes out as it is written
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (!workbook) return "cannot create the workbook";
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Labels");
  lxw_format* text = workbook_add_format(workbook);
  format_set_num_format(text, "@");  // a text cell stays text when it is typed over
  lxw_col_t columns = 0;
  for (Field field : kColumnOrder) {
    if (field == Field::kStatus && !with_status) continue;
    worksheet_write_string(sheet, 0, columns++, std::string(ColumnNameOf(field)).c_str(), nullptr);
  }
  worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(columns - 1), LXW_DEF_COL_WIDTH, text);
  std::string value;
  lxw_row_t row = 1;
  for (const LabelRecord& record : records) {
    lxw_col_t column = 0;
    for (Field field : kColumnOrder) {
      if (field == Field::kStatus && !with_status) continue;
      value.clear();
      AppendExportText(value, record, field);
      if (!value.empty()) worksheet_write_string(sheet, row, column, value.c_str(), text);
      ++column;
    }
    ++row;
  }
  lxw_error error = workbook_close(workbook);
  return error == LXW_NO_ERROR ? "" : lxw_strerror(error);
}

}  // namespace labels
