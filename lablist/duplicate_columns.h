// A header of lablist's own columns (its postal parts too) that names a column twice: which
// of the two values is the record's is not clear, so each repeat is a problem (none is
// dropped in silence).
#pragma once

#include <string>
#include <vector>

#include "core/ports/problem.h"

namespace labels {

// folded_names are the header's names as the layouts compare them (lower case).
void AddDuplicateColumnProblems(const std::vector<std::string>& folded_names, int header_line,
                                std::vector<Problem>& problems);

}  // namespace labels
