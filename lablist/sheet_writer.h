// A list written as an XLSX workbook by libxlsxwriter: one worksheet "Labels", a header row
// of lablist's CSV columns (list_writers.h), then a row per record, every value a text cell
// (so a spreadsheet keeps the zip 02139 and the phone 5550143 as they are, not as numbers).
// libxlsxwriter writes only to a named file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"

namespace labels {

// Writes the file at path; the text of what failed, or empty.
std::string WriteXlsx(const std::string& path, const std::vector<LabelRecord>& records, bool with_status);
// Whether bytes are a workbook WriteXlsx wrote whole: an archive whose every part ends as
// its XML does, with the end tag of its first element (a part cut short ends elsewhere).
bool IsWholeXlsx(std::string_view bytes);

}  // namespace labels
