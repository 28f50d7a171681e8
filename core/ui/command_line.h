// The one reader of the suite's command lines. A program (or one of lablist's commands)
// states its syntax: the options it takes besides -h/--help and -V/--version, which of them
// take a value, and how many operands it takes. The arguments are read left to right:
//
//   - the first -h/--help or -V/--version ends the reading, and is the answer, whatever
//     stands after it (operands are not counted then);
//   - an option the syntax lacks, or one whose value is missing, is a usage error at once;
//   - an option's value is the next argument, whatever it is ("-o -x" writes to -x);
//   - "--" ends the options: every argument after it is an operand; so is a lone "-";
//   - too few or too many operands is a usage error.
//
//   labsort            run         labsort -V extra     version (the first option decides)
//   labsort --hlep     usage       labsort extra        usage (a stray operand)
//
// A usage error is told as three lines on standard error, and the exit status is 2:
//
//   labsort: unknown option '--hlep'
//   usage: labsort
//   Try 'labsort --help' for more information.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ports/streams.h"

namespace labels {

inline constexpr int kUsageStatus = 2;

// The words of the usage errors the reader finds; "{}" stands for the argument at fault.
struct UsageWords {
  std::string unknown_option = "unknown option '{}'";
  std::string missing_value = "{} needs a value";
  std::string too_few_operands = "missing argument";
  std::string too_many_operands = "unexpected argument '{}'";  // the first one too many
};

struct OptionSyntax {
  std::string name;  // "--sheet", "-o"
  bool takes_value = false;
};

struct CommandSyntax {
  std::string program = {};  // "labsort": the name messages begin with and the version line gives
  std::string usage = {};    // the usage line, "labentry LABEL-FILE RETURN-PROGRAM"
  std::string help = {};     // the whole text of --help
  std::vector<OptionSyntax> options = {};
  size_t least_operands = 0;
  size_t most_operands = 0;
  UsageWords words = {};
};

enum class CommandLineAction { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  std::string problem;  // what is wrong, for a usage error
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;  // as given, each with its value

  bool Has(const std::string& option) const;
  // The value given last for option; nothing when it was not given.
  std::optional<std::string> Value(const std::string& option) const;
};

CommandLine ReadCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& args);

// "labsort (label suite) 1.0.0\n"
std::string VersionLine(const std::string& program);

// A command line the program itself finds wrong (options that do not go together, a value
// it cannot use), thrown where it is found and told by ReportUsageError.
struct UsageError {
  std::string message;
};

// Tells a usage error (the reader's or the program's own) on standard error; returns 2.
int ReportUsageError(const CommandSyntax& syntax, const std::string& problem, Streams& streams);

// Answers a command line that asks for help or version, or is a usage error, and gives the
// exit status; nothing for a command line to run. Help and version go to standard output:
// when it fails, the failure is told (quietly for a reader that has gone) and its code is
// the status.
std::optional<int> AnswerCommandLine(const CommandSyntax& syntax, const CommandLine& line, Streams& streams);

}  // namespace labels
