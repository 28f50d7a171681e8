// main() of every terminal program: reads its command line (core/ui/command_line.h), answering
// -h/--help and -V/--version and refusing an unknown option or a wrong number of operands,
// all without touching the terminal;
// makes the real ports (TerminalConsole, LocalClock, HostDrives, the configured printer,
// ExecLauncher), runs the program's entry function and handles a Failure that reaches it:
// terminal restored, one line on standard error, the failure's code as exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ports/platform.h"
#include "core/ports/program_info.h"

namespace labels {

// args are the command-line arguments after the program name.
using EntryFunction = std::function<int(Platform&, const std::vector<std::string>& args)>;

int RunProgram(int argc, char** argv, const ProgramInfo& info, const EntryFunction& entry);

}  // namespace labels
