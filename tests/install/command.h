// Runs a command as a user at a shell would, for the tests of the installed suite: in a
// folder of its choice, with the environment given (or the test's own with some names set),
// standard input from /dev/null, standard output and standard error kept apart.
//
//   CommandResult result = RunCommand({"dpkg-deb", "-f", deb, "Depends"});
//   EXPECT_EQ(result.status, 0) << result.err;
#pragma once

#include <map>
#include <string>
#include <vector>

namespace labels::install {

// Where the command's standard output goes: kept for the result, a device that is always full
// (/dev/full), or a pipe whose reader has gone, with SIGPIPE ignored so that the write fails
// with EPIPE.
enum class Output { kKept, kFullDevice, kReaderGone };

struct CommandOptions {
  std::string folder = {};  // empty: the test's own folder
  // Names set for the command; with clean_environment, the only names it has.
  std::map<std::string, std::string> environment = {};
  bool clean_environment = false;
  Output output = Output::kKept;
};

struct CommandResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// argv[0] is looked up in the PATH the command gets.
CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options = {});

// The folders a plain user's shell has, for a command that must not see the build.
constexpr const char* kSystemPath = "/usr/local/bin:/usr/bin:/bin";

}  // namespace labels::install
