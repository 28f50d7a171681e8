/*
 * Splits the arguments into options and operands in order, returning at the first option and
 * counting operands only when there was none.
 */
#include "core/command_line.h"

#include <string_view>

namespace labels {

CommandLine ReadCommandLine(const std::vector<std::string>& args, size_t operands) {
  std::vector<std::string_view> operands_given;
  for (const std::string& arg : args) {
    // A lone - or an empty argument counts as an operand, while -- is an unknown option.
    if (arg.size() < 2 || arg[0] != '-') {
      operands_given.push_back(arg);
      continue;
    }
    if (arg == "-h" || arg == "--help") return {CommandLineAction::kHelp, ""};
    if (arg == "-V" || arg == "--version") return {CommandLineAction::kVersion, ""};
    return {CommandLineAction::kUsageError, "unknown option '" + arg + "'"};
  }
  if (operands_given.size() > operands) {
    // With two allowed and three given, index 2 is the third, the first one too many.
    return {CommandLineAction::kUsageError, "unexpected argument '" + std::string(operands_given[operands]) + "'"};
  }
  if (operands_given.size() < operands) return {CommandLineAction::kUsageError, "missing argument"};
  return {CommandLineAction::kRun, ""};
}

}  // namespace labels
