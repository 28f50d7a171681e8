/*
 * Sorts a program's arguments into run, help, version or usage error; the first option met
 * decides, and operands are only counted.
 */
#include "common/command_line.h"

namespace labels {

CommandLineAction ReadCommandLine(const std::vector<std::string>& args, size_t operands) {
  size_t operands_given = 0;
  for (const std::string& arg : args) {
    // An empty argument also counts as an operand.
    if (arg.size() < 2 || arg[0] != '-') {
      ++operands_given;
      continue;
    }
    if (arg == "-h" || arg == "--help") return CommandLineAction::kHelp;
    if (arg == "-V" || arg == "--version") return CommandLineAction::kVersion;
    return CommandLineAction::kUsageError;
  }
  return operands_given == operands ? CommandLineAction::kRun : CommandLineAction::kUsageError;
}

}  // namespace labels
