/*
 * Decides by the first byte alone whether a value needs an apostrophe, and takes one off again.
 */
#include "lablist/formula_guard.h"

namespace labels {

bool NeedsFormulaGuard(std::string_view value) {
  return !value.empty() && std::string_view("=+-@\t\r'").find(value.front()) != std::string_view::npos;
}

void TakeOffFormulaGuard(std::string& value) {
  if (!value.empty() && value.front() == '\'') value.erase(0, 1);
}

}  // namespace labels
