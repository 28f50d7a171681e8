// The real launcher: replaces this program with another of the suite by execv. The name
// ("LABELS", "labsort") is taken in lower case as the executable's name and looked up first
// in the folder of the running program, then on PATH. Only plain names (letters, digits,
// '-', '_') are accepted, so a name can never reach outside those folders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ports/launcher.h"

namespace labels {

class ExecLauncher : public Launcher {
 public:
  // before_exec runs just before the exec (ends the print job, restores the terminal).
  // own_folder and path default to the running program's folder and $PATH.
  explicit ExecLauncher(std::function<void()> before_exec);
  ExecLauncher(std::function<void()> before_exec, std::string own_folder, std::string path);

  // Does not return; throws Failure (program not found) when there is no such program or
  // the exec fails.
  void Start(const std::string& program, const std::vector<std::string>& args) override;

  // The file Start would run; throws as Start does when there is none.
  std::string Find(const std::string& program) const;

 private:
  std::function<void()> before_exec_;
  std::string own_folder_;
  std::string path_;
};

// The folder of the running program, from /proc/self/exe; empty when unknown.
std::string OwnFolder();

}  // namespace labels
