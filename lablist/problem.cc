/*
 * Formats a problem as file:line:column: message, where a line or column of 0 is left out with its
 * colon.
 */
#include "lablist/problem.h"

namespace labels {

std::string ProblemLine(const std::string& file, const Problem& problem) {
  std::string line = file;
  if (problem.line > 0) line.append(":").append(std::to_string(problem.line));
  if (problem.column > 0) line.append(":").append(std::to_string(problem.column));
  return line.append(": ").append(problem.message);
}

}  // namespace labels
