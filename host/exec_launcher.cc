/*
 * Finds the executable for a program name and replaces the running process with it. Start takes
 * its file from Find, so a name that is refused or not found throws before the hook has run or
 * anything has changed.
 */
#include "host/exec_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/ports/failure.h"
#include "core/text/upper_case.h"
#include "host/host_settings.h"

namespace labels {
namespace {

// Refusing '/' and '.' keeps the name a single entry of the folder it is joined to.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

bool IsProgram(const std::string& path) {
  struct stat info;
  // The type is checked too, because a folder with search permission also passes X_OK.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string OwnFolder() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  // readlink writes no terminating zero, so the length bounds the text.
  std::string self(path, static_cast<size_t>(length));
  size_t slash = self.rfind('/');
  // "/usr/bin/labels" gives "/usr/bin"; a program directly in the root keeps "/" rather than an
  // empty text.
  return slash == std::string::npos ? "" : self.substr(0, slash == 0 ? 1 : slash);
}

ExecLauncher::ExecLauncher(std::function<void()> before_exec)
    : ExecLauncher(std::move(before_exec), OwnFolder(), Environment("PATH")) {}

ExecLauncher::ExecLauncher(std::function<void()> before_exec, std::string own_folder, std::string path)
    : before_exec_(std::move(before_exec)), own_folder_(std::move(own_folder)), path_(std::move(path)) {}

std::string ExecLauncher::Find(const std::string& program) const {
  if (!IsPlainName(program)) throw Failure(FailureKind::kProgramNotFound, program, "not a plain program name");
  std::string name = Lower(program);
  std::vector<std::string> folders;
  if (!own_folder_.empty()) folders.push_back(own_folder_);
  for (size_t start = 0; start <= path_.size();) {
    size_t end = path_.find(':', start);
    if (end == std::string::npos) end = path_.size();
    // An empty entry would mean the current folder; programs are not taken from there.
    if (end > start) folders.push_back(path_.substr(start, end - start));
    // After the last entry this passes the size and ends the loop, also for an empty path.
    start = end + 1;
  }
  for (const std::string& folder : folders) {
    std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
    if (IsProgram(candidate)) return candidate;
  }
  throw Failure(FailureKind::kProgramNotFound, program);
}

void ExecLauncher::Start(const std::string& program, const std::vector<std::string>& args) {
  std::string file = Find(program);
  std::string name = file.substr(file.rfind('/') + 1);
  std::vector<char*> argv;
  argv.push_back(name.data());
  // execv wants pointers to writable text, so the arguments are copied; the copies must outlive
  // the call.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Runs last before the exec; if the exec then fails, what the hook did is not undone.
  if (before_exec_) before_exec_();
  // Returns only on failure, so the throw needs no test.
  execv(file.c_str(), argv.data());
  throw Failure(FailureKind::kProgramNotFound, program,
                std::string("cannot start ") + file + ": " + std::strerror(errno));
}

}  // namespace labels
