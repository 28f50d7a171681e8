/*
 * Chooses how a spreadsheet is read: the format comes from the file's name alone, and the bytes
 * are opened as a ZIP archive, which both formats are, before the reader for that format gets
 * them.
 */
#include "lablist/sheet_reader.h"

#include "core/text/upper_case.h"
#include "lablist/sheet_ods.h"
#include "lablist/sheet_xlsx.h"
#include "lablist/sheet_zip.h"

namespace labels {

std::optional<SheetFormat> SheetFormatOf(const std::string& path) {
  std::string lower = Lower(path);
  auto ends_with = [&](std::string_view end) {
    // The size test comes first: for a path shorter than the ending, the subtraction after it
    // would wrap round.
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
  };
  if (ends_with(".xlsx")) return SheetFormat::kXlsx;
  if (ends_with(".ods")) return SheetFormat::kOds;
  return std::nullopt;
}

void ReadSheetRows(std::string_view bytes, SheetFormat format, const std::string& worksheet, const SheetRowSink& on_row,
                   std::vector<Problem>& problems) {
  std::unique_ptr<SheetZip> zip = SheetZip::Open(bytes);
  if (!zip) {
    problems.push_back({0, 0,
                        std::string("the file is no ") + (format == SheetFormat::kXlsx ? "XLSX" : "ODS") +
                            " spreadsheet (not a ZIP archive)"});
    return;
  }
  if (format == SheetFormat::kXlsx) {
    ReadXlsx(*zip, worksheet, on_row, problems);
  } else {
    ReadOds(*zip, worksheet, on_row, problems);
  }
}

}  // namespace labels
