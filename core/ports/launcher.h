// The launcher port: starts another program of the suite by name, ending this one. Abstract
// so tests can record what was started (FakeLauncher in testing/). The real
// implementation is ExecLauncher.
#pragma once

#include <string>
#include <vector>

namespace labels {

// The menu program, which every other program starts again when it ends.
constexpr char kMenuProgram[] = "LABELS";

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts program ("LABELS", "labentry", ...) with args. The real launcher does not
  // return; it throws Failure (program not found) when there is no such program. A fake
  // records the call and returns, and the caller then returns from its entry function.
  virtual void Start(const std::string& program, const std::vector<std::string>& args) = 0;
};

}  // namespace labels
