/*
 * Checks how ReadCommandLine sorts an argument list into run, help, version or usage error, given
 * the number of operands a program takes. Each row of the table is one call, and both the action
 * and the exact problem text are compared. The rows also fix which finding wins: a help or version
 * option beats a wrong operand count.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(CommandLineTest, OptionsAndOperands) {
  using enum CommandLineAction;
  struct Case {
    std::vector<std::string> args;
    // The operands the program requires, no more and no fewer: with 2, one name is a missing
    // argument and a third is unexpected.
    size_t operands;
    CommandLineAction action;
    // Left empty in the rows that are not usage errors, so those also check that no problem is
    // reported.
    std::string problem = "";
  } cases[] = {
      {{}, 0, kRun},
      {{"B:LAB.000", "LABELS"}, 2, kRun},
      {{"-"}, 1, kRun},  // a lone dash is an operand
      {{"-h"}, 0, kHelp},
      {{"--help"}, 2, kHelp},
      {{"-V"}, 0, kVersion},
      {{"--version"}, 0, kVersion},
      {{"-V", "extra"}, 0, kVersion},
      {{"extra", "--help"}, 0, kHelp},  // the first option decides, wherever it stands
      {{"--hlep"}, 0, kUsageError, "unknown option '--hlep'"},
      {{"--bogus", "--help"}, 0, kUsageError, "unknown option '--bogus'"},
      {{"-x"}, 0, kUsageError, "unknown option '-x'"},
      {{"-hV"}, 0, kUsageError, "unknown option '-hV'"},
      {{"--"}, 0, kUsageError, "unknown option '--'"},
      {{"extra"}, 0, kUsageError, "unexpected argument 'extra'"},
      {{"B:LAB.000"}, 2, kUsageError, "missing argument"},
      {{"B:LAB.000", "LABELS", "more"}, 2, kUsageError, "unexpected argument 'more'"},
      {{"B:LAB.000", "--bogus"}, 2, kUsageError, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " " + std::to_string(c.operands));
    CommandLine line = ReadCommandLine(c.args, c.operands);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.problem, c.problem);
  }
}

}  // namespace
}  // namespace labels
