// A list written as an XLSX workbook by libxlsxwriter: one worksheet "Labels", a header row
// (lablist's CSV columns, list_writers.h), then a row per record, every value a text cell
// (so a spreadsheet keeps the zip 02139 and the phone 5550143 as they are, not as numbers).
// libxlsxwriter writes only to a named file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

// A row's values, given its number from 0.
using SheetRowValues = std::function<void(size_t row, std::vector<std::string>& values)>;

// Writes the file at path: the header, then rows rows, each written as it is made; the text
// of what failed, or empty.
std::string WriteXlsx(const std::string& path, const std::vector<std::string>& header, size_t rows,
                      const SheetRowValues& values);
// Whether bytes are a workbook WriteXlsx wrote whole: an archive whose every part ends as
// its XML does, with the end tag of its first element (a part cut short ends elsewhere),
// each part looked at as it is inflated, none of it kept but its start and its end.
bool IsWholeXlsx(std::string_view bytes);

}  // namespace labels
