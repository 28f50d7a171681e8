/*
 * Reports repeated columns by searching the folded header names for one known name at a time,
 * first the record's fields and then the postal parts. Problems therefore come grouped by name,
 * not in header order, and unknown names that repeat are not reported.
 */
#include "lablist/duplicate_columns.h"

#include <algorithm>

#include "core/files/list_entry.h"
#include "lablist/postal_parts.h"

namespace labels {
namespace {

void AddRepeatsOf(const std::string& name, const std::vector<std::string>& folded_names, int header_line,
                  std::vector<Problem>& problems) {
  auto first = std::find(folded_names.begin(), folded_names.end(), name);
  if (first == folded_names.end()) return;
  // Later matches are all measured against the first: last_name, zip, last_name gives one problem
  // at column 3 that names column 1, and a third last_name would add another.
  for (auto again = std::find(first + 1, folded_names.end(), name); again != folded_names.end();
       again = std::find(again + 1, folded_names.end(), name)) {
    int column = static_cast<int>(again - folded_names.begin()) + 1;
    problems.push_back({header_line, column,
                        "the column " + name + " is here again (first in column " +
                            std::to_string(first - folded_names.begin() + 1) +
                            "): which of the two values to take is not clear"});
  }
}

}  // namespace

void AddDuplicateColumnProblems(const std::vector<std::string>& folded_names, int header_line,
                                std::vector<Problem>& problems) {
  for (Field field : kColumnOrder) AddRepeatsOf(std::string(ColumnNameOf(field)), folded_names, header_line, problems);
  for (std::string_view name : kPostalPartColumns) AddRepeatsOf(std::string(name), folded_names, header_line, problems);
}

}  // namespace labels
