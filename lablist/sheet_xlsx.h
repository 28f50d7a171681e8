// The rows of an XLSX workbook's worksheet (sheet_reader.h tells what its cells read as).
#pragma once

#include <string>
#include <vector>

#include "core/ports/problem.h"
#include "lablist/sheet_rows.h"
#include "lablist/sheet_zip.h"

namespace labels {

void ReadXlsx(const SheetZip& zip, const std::string& worksheet, const SheetRowSink& on_row,
              std::vector<Problem>& problems);

}  // namespace labels
