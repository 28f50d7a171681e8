/*
 * Runs tables of arguments through ReadCommandLine and compares the action, problem text, operands
 * and options it gives back for a given CommandSyntax. The later tests hand that result on to
 * AnswerCommandLine, which either prints an answer and returns an exit status or returns nothing
 * so that the program goes on to run. Fake streams stand in for standard output and standard error
 * there, so the tests can read what was written and can also make printing fail.
 */
#include "core/ui/command_line.h"

#include <gtest/gtest.h>

#include "testing/fakes.h"

namespace labels {
namespace {

using enum CommandLineAction;

// A syntax as the programs have them: two operands, or at most one with options that take
// values.
const CommandSyntax kTwoOperands{.program = "labentry",
                                 .usage = "labentry LABEL-FILE RETURN-PROGRAM",
                                 .help = "Usage: labentry ...\n",
                                 .least_operands = 2,
                                 .most_operands = 2};
// "-o" is marked as taking a value, while "--list-sheets" leaves that mark out and so stands
// alone. least_operands is left out too, so "labpdf" with no operand is accepted.
const CommandSyntax kWithOptions{.program = "labpdf",
                                 .usage = "labpdf [JOB] [-o OUT]",
                                 .help = "Usage: labpdf ...\n",
                                 .options = {{"-o", true}, {"--list-sheets"}},
                                 .most_operands = 1};

TEST(CommandLineTest, OptionsAndOperands) {
  // With nothing but a program name the syntax allows no operands and lists no options. The rows
  // that use it show that help and version are still recognised without being listed.
  const CommandSyntax none{.program = "labsort"};
  struct Case {
    // Held by reference, so a syntax named in the table must outlive it.
    const CommandSyntax& syntax;
    std::vector<std::string> args;
    CommandLineAction action;
    std::string problem = "";
    std::vector<std::string> operands = {};
    // Pairs in the order typed, repeats included; an option without a value pairs with an empty
    // string. In the long row below, the second "-o" takes "-x" as its value although it looks
    // like an option.
    std::vector<std::pair<std::string, std::string>> options = {};
  } cases[] = {
      {none, {}, kRun},
      {kTwoOperands, {"B:LAB.000", "LABELS"}, kRun, "", {"B:LAB.000", "LABELS"}},
      {kWithOptions, {"-"}, kRun, "", {"-"}},  // a lone dash is an operand
      {none, {"-h"}, kHelp},
      {kTwoOperands, {"--help"}, kHelp},
      {none, {"-V"}, kVersion},
      {none, {"--version"}, kVersion},
      {none, {"-V", "extra"}, kVersion},
      {none, {"extra", "--help"}, kHelp},  // the first option decides, wherever it stands
      {kWithOptions, {"--help", "--bogus"}, kHelp},
      {none, {"--hlep"}, kUsageError, "unknown option '--hlep'"},
      {none, {"--bogus", "--help"}, kUsageError, "unknown option '--bogus'"},
      {none, {"-x"}, kUsageError, "unknown option '-x'"},
      {none, {"-hV"}, kUsageError, "unknown option '-hV'"},
      {none, {"--"}, kRun},
      {kTwoOperands, {"--", "-x", "--help"}, kRun, "", {"-x", "--help"}},  // "--" ends the options
      {none, {"extra"}, kUsageError, "unexpected argument 'extra'"},
      {kTwoOperands, {"B:LAB.000"}, kUsageError, "missing argument"},
      {kTwoOperands, {"B:LAB.000", "LABELS", "more"}, kUsageError, "unexpected argument 'more'"},
      {kTwoOperands, {"B:LAB.000", "--bogus"}, kUsageError, "unknown option '--bogus'"},
      {kWithOptions,
       {"job", "-o", "a.pdf", "--list-sheets", "-o", "-x"},
       kRun,
       "",
       {"job"},
       {{"-o", "a.pdf"}, {"--list-sheets", ""}, {"-o", "-x"}}},
      {kWithOptions, {"job", "-o"}, kUsageError, "-o needs a value"},
      {kWithOptions, {"--list-sheets=yes"}, kUsageError, "unknown option '--list-sheets=yes'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.syntax.program + " " + ::testing::PrintToString(c.args));
    CommandLine line = ReadCommandLine(c.syntax, c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.problem, c.problem);
    // Operands and options are compared just for a run. For {"-V", "extra"} the action and the
    // empty problem are checked, but not what became of "extra".
    if (c.action == kRun) {
      EXPECT_EQ(line.operands, c.operands);
      EXPECT_EQ(line.options, c.options);
    }
  }
}

TEST(CommandLineTest, TheLastValueOfAnOptionCounts) {
  CommandLine line = ReadCommandLine(kWithOptions, {"-o", "a.pdf", "-o", "b.pdf"});
  EXPECT_EQ(line.Value("-o"), "b.pdf");
  EXPECT_TRUE(line.Has("-o"));
  EXPECT_FALSE(line.Has("--list-sheets"));
  // An option that was not given yields no value at all, which differs from an empty one.
  EXPECT_EQ(line.Value("--list-sheets"), std::nullopt);
}

TEST(CommandLineTest, AProgramsOwnWordsForItsUsageErrors) {
  // The {} in a wording is replaced by the offending argument. The other two wordings have no {},
  // so they appear as they stand and "b" is not named below.
  CommandSyntax check{.program = "lablist",
                      .usage = "lablist check LIST",
                      .least_operands = 1,
                      .most_operands = 1,
                      .words = {.unknown_option = "no option {} for check",
                                .too_few_operands = "too few arguments",
                                .too_many_operands = "too many arguments"}};
  // No operand is given here although one is required, yet the unknown option is the problem
  // reported.
  EXPECT_EQ(ReadCommandLine(check, {"--vcard"}).problem, "no option --vcard for check");
  EXPECT_EQ(ReadCommandLine(check, {}).problem, "too few arguments");
  EXPECT_EQ(ReadCommandLine(check, {"a", "b"}).problem, "too many arguments");
}

TEST(CommandLineTest, AnswersHelpVersionAndUsageErrorsAndRunsTheRest) {
  struct Case {
    std::vector<std::string> args;
    // Empty when there is nothing to answer and the program should run; otherwise the exit status,
    // 0 for help and version and 2 for a usage error.
    std::optional<int> status;
    std::string out, err;
  } cases[] = {
      {{"job"}, std::nullopt, "", ""},
      {{"--help"}, 0, "Usage: labpdf ...\n", ""},
      {{"-V"}, 0, std::string("labpdf (label suite) ") + LABELS_VERSION + "\n", ""},
      {{"a", "b"},
       2,
       "",
       "labpdf: unexpected argument 'b'\nusage: labpdf [JOB] [-o OUT]\nTry 'labpdf --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // New streams for each case, so the text compared is from that case alone.
    testing::FakeStreams streams;
    EXPECT_EQ(AnswerCommandLine(kWithOptions, ReadCommandLine(kWithOptions, c.args), streams), c.status);
    EXPECT_EQ(streams.out_, c.out);
    EXPECT_EQ(streams.err_, c.err);
  }
}

TEST(CommandLineTest, HelpOrVersionThatCannotBeWrittenIsAFailure) {
  struct Case {
    // The kind of failure sets the status, 61 for a full disk and 57 for device I/O. The last row
    // has the same kind as the one before it and keeps status 57, but its detail kReaderGone
    // silences the message.
    Failure failure;
    int status;
    std::string err;
  } cases[] = {
      {Failure(FailureKind::kDiskFull, "standard output", "No space left on device"), 61,
       "labpdf: standard output: disk full (No space left on device) (error 61)\n"},
      {Failure(FailureKind::kDeviceIo, "standard output", "Input/output error"), 57,
       "labpdf: standard output: device I/O error (Input/output error) (error 57)\n"},
      {Failure(FailureKind::kDeviceIo, "standard output", kReaderGone), 57, ""},  // no one to tell
  };
  for (const Case& c : cases) {
    // Help and version must fail alike, so both options are held to the same status and message.
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(c.failure.detail() + " " + option);
      testing::FakeStreams streams;
      // Has to be set before the answer is given, since that is when the text is printed.
      streams.print_failure_ = c.failure;
      EXPECT_EQ(AnswerCommandLine(kWithOptions, ReadCommandLine(kWithOptions, {option}), streams), c.status);
      EXPECT_EQ(streams.err_, c.err);
    }
  }
}

}  // namespace
}  // namespace labels
