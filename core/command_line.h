// What a program's command line asks for. Every program takes -h/--help and -V/--version,
// and a fixed number of operands (labentry two, the others none); an unknown option or a
// wrong number of operands is a usage error (a usage line on standard error, exit status 2).
//
//   labsort            run         labsort -V extra     version (the first option decides)
//   labsort --hlep     usage       labsort extra        usage (a stray operand)
//
// A usage error says why, for the line before the usage line: "unknown option '--hlep'",
// "unexpected argument 'extra'", "missing argument".
#pragma once

#include <string>
#include <vector>

namespace labels {

enum class CommandLineAction { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandLineAction action;
  std::string problem;  // what is wrong, for a usage error
};

CommandLine ReadCommandLine(const std::vector<std::string>& args, size_t operands);

}  // namespace labels
