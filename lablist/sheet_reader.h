// Spreadsheets read as rows of text, for the header rows lablist import knows (csv_layouts.h):
//
//   XLSX  the first worksheet of xl/workbook.xml (by its relationships, not whatever
//         sheet1.xml is), or the one named; shared and inline strings (a shared string's
//         index that is no number or not in the table is a problem at its cell); numbers as
//         their digits ("2139", "4045550165"; 62704.0 as "62704"); dates by their cell style
//         as text ("2024-01-05"); booleans TRUE / FALSE
//   ODS   the first table of content.xml, or the one named; string cells as their text
//         (paragraphs joined by line breaks), floats as their digits, dates as written;
//         repeated columns and rows counted, never expanded into memory
//
// The worksheet is parsed as it is inflated (sheet_xml.h) and each row handed on as it
// ends, with its row number as its line and a cell's column as its column: memory holds one
// row and the shared strings, however long the sheet, and the reader stops when on_row
// wants no more.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/problem.h"
#include "lablist/sheet_rows.h"

namespace labels {

enum class SheetFormat { kXlsx, kOds };

// By the file's name: .xlsx, .ods (any case).
std::optional<SheetFormat> SheetFormatOf(const std::string& path);

// worksheet empty for the first. A file that is no such spreadsheet, or has no such
// worksheet, is a problem.
void ReadSheetRows(std::string_view bytes, SheetFormat format, const std::string& worksheet, const SheetRowSink& on_row,
                   std::vector<Problem>& problems);

}  // namespace labels
