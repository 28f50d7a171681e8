// Any bytes as an XLSX and as an ODS spreadsheet to import: read without a crash, every row
// on a line from 1 on, every problem said.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lablist/sheet_reader.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (SheetFormat format : {SheetFormat::kXlsx, SheetFormat::kOds}) {
    std::vector<Problem> problems;
    ReadSheetRows(
        bytes, format, "",
        [&](CsvRow& row) {
          if (row.line < 1) std::abort();
          return true;
        },
        problems);
    for (const Problem& problem : problems) {
      if (problem.message.empty()) std::abort();
    }
  }
  return 0;
}
