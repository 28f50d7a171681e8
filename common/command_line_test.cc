/*
 * Checks ReadCommandLine against a table of argument lists, covering operand counts, both
 * spellings of each option, and options mixed with operands.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(CommandLineTest, OptionsAndOperands) {
  using enum CommandLineAction;
  struct Case {
    std::vector<std::string> args;
    // The number the program requires, not the number given in args: 2 with one argument is a
    // usage error.
    size_t operands;
    CommandLineAction action;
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
      {{"--hlep"}, 0, kUsageError},
      {{"--bogus", "--help"}, 0, kUsageError},
      {{"-x"}, 0, kUsageError},
      {{"-hV"}, 0, kUsageError},
      {{"--"}, 0, kUsageError},
      {{"extra"}, 0, kUsageError},
      {{"B:LAB.000"}, 2, kUsageError},
      {{"B:LAB.000", "LABELS", "more"}, 2, kUsageError},
      {{"B:LAB.000", "--bogus"}, 2, kUsageError},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the printed arguments tell which
    // row failed.
    EXPECT_EQ(ReadCommandLine(c.args, c.operands), c.action) << ::testing::PrintToString(c.args) << " " << c.operands;
  }
}

}  // namespace
}  // namespace labels
