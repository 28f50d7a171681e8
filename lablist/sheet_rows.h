// What a spreadsheet reader hands on: each row that has a value, as its cells' text, as the
// row arrives. The reader stops at the first row on_row returns false for.
#pragma once

#include <functional>

#include "lablist/csv_reader.h"

namespace labels {

using SheetRowSink = std::function<bool(CsvRow&)>;

}  // namespace labels
