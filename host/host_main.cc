#include "host/host_main.h"

#include <exception>
#include <memory>
#include <optional>

#include "core/files/settings_text.h"
#include "core/ports/failure.h"
#include "core/ui/command_line.h"
#include "host/exec_launcher.h"
#include "host/host_drives.h"
#include "host/host_printers.h"
#include "host/host_streams.h"
#include "host/local_clock.h"
#include "host/menu_return.h"
#include "host/stop_signals.h"
#include "host/terminal_console.h"

namespace labels {
namespace {

std::string Help(const ProgramInfo& info) {
  return std::string("Usage: ") + info.usage + "\n" + info.summary +
         "\n"
         "\n"
         "Part of the label suite; it runs full screen on a terminal of at least 80x25.\n"
         "\n"
         "Settings (environment):\n"
         "  LABELS_HOME     the suite's home (default $XDG_DATA_HOME/labels or ~/.local/share/labels)\n"
         "  LABELS_DRIVE_X  the folder of drive X (default the folder X in the home)\n"
         "  LABELS_PRINTER  a file to append print jobs to, |command to pipe each job into, or\n"
         "                  pdf:FOLDER for a PDF of each job (LABELS_SHEET: label jobs on a sheet)\n"
         "                  (default a new file per job in the folder LPT1 of the home)\n"
         "\n" LABELS_SETTINGS_FILE_HELP
         "\n"
         "Options:\n"
         "  -h, --help     show this text\n"
         "  -V, --version  show the version\n";
}

CommandSyntax SyntaxOf(const ProgramInfo& info) {
  return {.program = info.name,
          .usage = info.usage,
          .help = Help(info),
          .least_operands = info.operands,
          .most_operands = info.operands + info.optional_operands};
}

// Whether a failure goes back to the menu: only in a program the menu started, and not for
// HUP or TERM (the session or the system ends the program), nor when the terminal is gone.
bool ReturnToMenu(TerminalConsole& console, const ProgramInfo& info, const Failure& failure) {
  if (info.menu || !StartedByMenu()) return false;
  if (failure.kind() == FailureKind::kInterrupted && PendingStopSignal() != 0 && !ForgetOperatorInterrupt())
    return false;
  return ShowFailureUntilKey(console, info.name, failure);
}

// A job cut short by a failure or a stop signal is not handed over as if it were whole.
void AbandonJobQuietly(Printer* printer) {
  if (!printer) return;
  try {
    printer->AbandonJob();
  } catch (...) {
  }
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, const EntryFunction& entry) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandSyntax syntax = SyntaxOf(info);
  HostStreams streams;
  CommandLine line = ReadCommandLine(syntax, args);
  if (std::optional<int> status = AnswerCommandLine(syntax, line, streams)) return *status;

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
    // Made before the printer, so that a printer setting that cannot be read (settings.conf
    // a folder) still goes back to the menu that started the program.
    launcher = std::make_unique<ExecLauncher>([&] {
      if (printer) printer->EndJob();
      restore();
    });
    printer = MakeHostPrinter();
    Platform platform{*console, clock, drives, *printer, *launcher};
    int status = entry(platform, line.operands);  // without the "--" that may stand before them
    printer->EndJob();
    restore();
    return status;
  } catch (const Failure& failure) {
    AbandonJobQuietly(printer.get());
    std::string line = FailureLine(info.name, failure);
    if (console && launcher && ReturnToMenu(*console, info, failure)) {
      try {
        launcher->Start(kMenuProgram, {});
      } catch (const Failure&) {
        // No menu to go back to: the program ends as on its own.
      }
    }
    if (console) console->RestoreAfterFailure();
    streams.Complain(line + "\n");
    return failure.code();
  } catch (const std::exception& error) {
    restore();
    AbandonJobQuietly(printer.get());
    streams.Complain(std::string(info.name) + ": unexpected error: " + error.what() + "\n");
    return 1;
  } catch (...) {
    restore();
    AbandonJobQuietly(printer.get());
    streams.Complain(std::string(info.name) + ": unexpected error\n");
    return 1;
  }
}

}  // namespace labels
