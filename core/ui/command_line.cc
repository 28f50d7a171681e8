/*
 * Reads arguments against a program's syntax and answers those that need no run. ReadCommandLine
 * reports problems as a CommandLine with the kUsageError action rather than printing them.
 * AnswerCommandLine then prints help, version or the error and gives an exit status, or gives
 * nothing when the program should go on with the operands and options.
 */
#include "core/ui/command_line.h"

#include <algorithm>

namespace labels {
namespace {

// Only the first "{}" is replaced, so braces within the argument stay as typed; words without "{}"
// come back unchanged.
std::string Worded(const std::string& words, const std::string& argument) {
  std::string text = words;
  size_t at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

// The pointer refers into syntax.options, so it holds only while that vector lives unchanged.
const OptionSyntax* FindOption(const CommandSyntax& syntax, const std::string& name) {
  auto it = std::find_if(syntax.options.begin(), syntax.options.end(),
                         [&](const OptionSyntax& option) { return option.name == name; });
  return it == syntax.options.end() ? nullptr : &*it;
}

CommandLine UsageErrorLine(std::string problem) { return {CommandLineAction::kUsageError, std::move(problem), {}, {}}; }

}  // namespace

bool CommandLine::Has(const std::string& option) const { return Value(option).has_value(); }

std::optional<std::string> CommandLine::Value(const std::string& option) const {
  // Searched from the back so that a repeated option takes its last value.
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->first == option) return it->second;
  }
  return std::nullopt;
}

CommandLine ReadCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& args) {
  CommandLine line;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before the options, so after "--" even "--help" is an operand. The size test lets ""
    // and "-" through as operands.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      line.operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "-h" || arg == "--help") {
      // A fresh result drops whatever was read so far and returns before the operands are counted.
      return {CommandLineAction::kHelp, "", {}, {}};
    } else if (arg == "-V" || arg == "--version") {
      return {CommandLineAction::kVersion, "", {}, {}};
    } else if (const OptionSyntax* option = FindOption(syntax, arg); !option) {
      return UsageErrorLine(Worded(syntax.words.unknown_option, arg));
    } else if (!option->takes_value) {
      // The empty value still makes Has true, since Has asks only whether Value finds an entry.
      line.options.emplace_back(arg, "");
    } else if (i + 1 < args.size()) {
      // Advancing i here consumes the value, so "-o --help" gives -o the value "--help" and shows
      // no help.
      line.options.emplace_back(arg, args[++i]);
    } else {
      return UsageErrorLine(Worded(syntax.words.missing_value, arg));
    }
  }
  if (line.operands.size() < syntax.least_operands) return UsageErrorLine(syntax.words.too_few_operands);
  if (line.operands.size() > syntax.most_operands) {
    // With most_operands at 0, operands[0] is the first one too many; the size check above ensures
    // it exists.
    return UsageErrorLine(Worded(syntax.words.too_many_operands, line.operands[syntax.most_operands]));
  }
  return line;
}

// The literals join at compile time, so LABELS_VERSION must be a macro for a string literal.
std::string VersionLine(const std::string& program) { return program + " (label suite) " LABELS_VERSION "\n"; }

int ReportUsageError(const CommandSyntax& syntax, const std::string& problem, Streams& streams) {
  streams.Complain(syntax.program + ": " + problem + "\nusage: " + syntax.usage + "\nTry '" + syntax.program +
                   " --help' for more information.\n");
  return kUsageStatus;
}

std::optional<int> AnswerCommandLine(const CommandSyntax& syntax, const CommandLine& line, Streams& streams) {
  // The try covers the printing too, so a Failure thrown there becomes an exit status instead of
  // leaving this function.
  try {
    switch (line.action) {
      case CommandLineAction::kRun:
        return std::nullopt;
      case CommandLineAction::kHelp:
        streams.Print(syntax.help);
        return 0;
      case CommandLineAction::kVersion:
        streams.Print(VersionLine(syntax.program));
        return 0;
      case CommandLineAction::kUsageError:
        return ReportUsageError(syntax, line.problem, streams);
    }
  } catch (const Failure& failure) {
    return ReportFailure(streams, syntax.program, failure);
  }
  return std::nullopt;
}

}  // namespace labels
