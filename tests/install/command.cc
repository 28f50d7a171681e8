/*
 * Runs a command in a forked child and collects what it wrote. The child sets up its environment,
 * folder and standard streams in turn, then replaces itself with the command, while the parent
 * waits for it to end before reading the two temporary files back into the result.
 */
#include "tests/install/command.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace labels::install {
namespace {

std::string ReadAll(std::FILE* file) {
  std::string text;
  // Parent and child share one file offset across the fork, so after the command has written it
  // stands at the end.
  std::rewind(file);
  char buffer[8192];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options) {
  CommandResult result;
  // Files, not pipes: a command that writes much to both streams cannot block on either.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!out || !err || argv.empty()) {
    result.err = "cannot run the command";
    return result;
  }
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Cleared before the names are set, and both before execvp, whose lookup uses the resulting
    // PATH.
    if (options.clean_environment) ::clearenv();
    for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
    std::FILE* null = std::fopen("/dev/null", "r");
    if (null) ::dup2(::fileno(null), 0);
    ::dup2(::fileno(out), 1);
    if (options.output == Output::kFullDevice) {
      std::FILE* full = std::fopen("/dev/full", "w");
      if (!full) ::_exit(126);
      ::dup2(::fileno(full), 1);
    } else if (options.output == Output::kReaderGone) {
      // Made after the fork, so the parent holds no read end that would keep the pipe alive.
      int ends[2];
      if (::pipe(ends) != 0) ::_exit(126);
      ::close(ends[0]);
      ::dup2(ends[1], 1);
      ::signal(SIGPIPE, SIG_IGN);
    }
    ::dup2(::fileno(err), 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    ::_exit(127);
  }
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  // A command ended by signal 11 gives 128 + 11 = 139; a failed fork gives -1.
  result.status = pid < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  return result;
}

}  // namespace labels::install
