// main() of every program: answers -h/--help and -V/--version, and refuses an unknown option
// or a wrong number of operands (usage line on standard error, status 2), all without touching
// the terminal;
// makes the real ports (TerminalConsole, LocalClock, HostDrives, the configured printer,
// ExecLauncher), runs the program's entry function and handles a Failure that reaches it:
// terminal restored, one line on standard error, the failure's code as exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/platform.h"

namespace labels {

struct ProgramInfo {
  const char* name;     // "labsort"
  const char* usage;    // "labsort" or "labentry LABEL-FILE RETURN-PROGRAM"
  const char* summary;  // one line on what the program does
  size_t operands = 0;  // the arguments it takes besides the options
  bool menu = false;    // the menu itself, whose failures end the suite rather than start it again
};

// args are the command-line arguments after the program name.
using EntryFunction = std::function<int(Platform&, const std::vector<std::string>& args)>;

int RunProgram(int argc, char** argv, const ProgramInfo& info, const EntryFunction& entry);

}  // namespace labels
