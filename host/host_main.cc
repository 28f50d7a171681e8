#include "host/host_main.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "core/command_line.h"
#include "core/failure.h"
#include "host/exec_launcher.h"
#include "host/host_drives.h"
#include "host/host_printers.h"
#include "host/local_clock.h"
#include "host/menu_return.h"
#include "host/stop_signals.h"
#include "host/terminal_console.h"

namespace labels {
namespace {

void PrintHelp(const ProgramInfo& info) {
  std::printf(
      "Usage: %s\n"
      "%s\n"
      "\n"
      "Part of the label suite; it runs full screen on a terminal of at least 80x25.\n"
      "\n"
      "Settings (environment):\n"
      "  LABELS_HOME     the suite's home (default $XDG_DATA_HOME/labels or ~/.local/share/labels)\n"
      "  LABELS_DRIVE_X  the folder of drive X (default the folder X in the home)\n"
      "  LABELS_PRINTER  a file to append print jobs to, |command to pipe each job into, or\n"
      "                  pdf:FOLDER for a PDF of each job (LABELS_SHEET: label jobs on a sheet)\n"
      "                  (default a new file per job in the folder LPT1 of the home)\n"
      "\n"
      "Options:\n"
      "  -h, --help     show this text\n"
      "  -V, --version  show the version\n",
      info.usage, info.summary);
}

// Whether a failure goes back to the menu: only in a program the menu started, and not for
// HUP or TERM (the session or the system ends the program), nor when the terminal is gone.
bool ReturnToMenu(TerminalConsole& console, const ProgramInfo& info, const Failure& failure) {
  if (info.menu || !StartedByMenu()) return false;
  if (failure.kind() == FailureKind::kInterrupted && PendingStopSignal() != 0 && !ForgetOperatorInterrupt())
    return false;
  return ShowFailureUntilKey(console, info.name, failure);
}

void EndJobQuietly(Printer* printer) {
  if (!printer) return;
  try {
    printer->EndJob();
  } catch (...) {
  }
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, const EntryFunction& entry) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine line = ReadCommandLine(args, info.operands);
  switch (line.action) {
    case CommandLineAction::kHelp:
      PrintHelp(info);
      return 0;
    case CommandLineAction::kVersion:
      std::printf("%s (label suite) %s\n", info.name, LABELS_VERSION);
      return 0;
    case CommandLineAction::kUsageError:
      std::fprintf(stderr, "%s: %s\nusage: %s\nTry '%s --help' for more information.\n", info.name,
                   line.problem.c_str(), info.usage, info.name);
      return 2;
    case CommandLineAction::kRun:
      break;
  }

  std::unique_ptr<TerminalConsole> console;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<ExecLauncher> launcher;
  auto restore = [&] {
    if (console) console->Restore();
  };
  try {
    console = std::make_unique<TerminalConsole>();
    LocalClock clock;
    HostDrives drives;
    printer = MakeHostPrinter();
    launcher = std::make_unique<ExecLauncher>([&] {
      printer->EndJob();
      restore();
    });
    Platform platform{*console, clock, drives, *printer, *launcher};
    int status = entry(platform, args);
    printer->EndJob();
    restore();
    return status;
  } catch (const Failure& failure) {
    EndJobQuietly(printer.get());
    std::string line = FailureLine(info.name, failure);
    if (console && launcher && ReturnToMenu(*console, info, failure)) {
      try {
        launcher->Start(kMenuProgram, {});
      } catch (const Failure&) {
        // No menu to go back to: the program ends as on its own.
      }
    }
    if (console) console->RestoreAfterFailure();
    std::fprintf(stderr, "%s\n", line.c_str());
    return failure.code();
  } catch (const std::exception& error) {
    restore();
    EndJobQuietly(printer.get());
    std::fprintf(stderr, "%s: unexpected error: %s\n", info.name, error.what());
    return 1;
  } catch (...) {
    restore();
    EndJobQuietly(printer.get());
    std::fprintf(stderr, "%s: unexpected error\n", info.name);
    return 1;
  }
}

}  // namespace labels
