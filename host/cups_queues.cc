/*
 * Runs lpstat as a child process and picks queue names out of what it prints. Both public
 * functions get their text from LpstatOutput, where a failed pipe, spawn or exit status becomes an
 * empty text, so callers see no names rather than an error.
 */
#include "host/cups_queues.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace labels {
namespace {

// What lpstat with these arguments writes on standard output, or empty when it fails.
std::string LpstatOutput(const std::vector<std::string>& arguments) {
  int ends[2];
  // Close-on-exec keeps the pipe's own descriptors out of lpstat; the copy made by dup2 as its
  // standard output stays open.
  if (pipe2(ends, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv_text = {"lpstat"};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into argv_text, which must not change from here until the spawn.
  for (std::string& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  int error = posix_spawnp(&child, "lpstat", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end, the read below would never meet the end of the output.
  close(ends[1]);
  std::string output;
  if (error == 0) {
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);) {
      if (got > 0) output.append(buffer, static_cast<size_t>(got));
    }
  }
  close(ends[0]);
  if (error != 0) return "";
  int status = 0;
  // Waiting comes after the reading, since a child blocked on a full pipe would never exit.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Output from a run that then failed is dropped whole.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "";
}

}  // namespace

std::vector<std::string> CupsQueueNames() {
  std::vector<std::string> names;
  std::string output = LpstatOutput({"-e"});
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    // Blank lines give no name, and a last line without a newline still counts.
    if (end > start) names.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::string CupsDefaultQueue() {
  // "system default destination: NAME"
  std::string output = LpstatOutput({"-d"});
  size_t colon = output.find(": ");
  // A message without a colon and blank names no queue.
  if (colon == std::string::npos) return "";
  std::string name = output.substr(colon + 2);
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return name;
}

}  // namespace labels
