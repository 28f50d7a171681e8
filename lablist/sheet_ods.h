// The rows of an ODS spreadsheet's table (sheet_reader.h tells what its cells read as).
#pragma once

#include <string>
#include <vector>

#include "core/ports/problem.h"
#include "lablist/sheet_rows.h"
#include "lablist/sheet_zip.h"

namespace labels {

void ReadOds(const SheetZip& zip, const std::string& worksheet, const SheetRowSink& on_row,
             std::vector<Problem>& problems);

}  // namespace labels
