// Values a spreadsheet would take as a formula: one that begins with '=', '+', '-', '@', a
// tab or a carriage return is written to CSV with a leading apostrophe, which a spreadsheet
// shows as text (the OWASP rule for CSV files), and so is one that begins with an apostrophe
// itself. lablist import of lablist's own columns takes exactly one leading apostrophe off
// again, so export and import give back every byte.
#pragma once

#include <string>
#include <string_view>

namespace labels {

bool NeedsFormulaGuard(std::string_view value);
// Takes one leading apostrophe off value.
void TakeOffFormulaGuard(std::string& value);

}  // namespace labels
