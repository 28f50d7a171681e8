// HUP, TERM and INT end a program's run. Their handler (installed by TerminalConsole) only
// notes the signal; the code that waits checks it: the key reading, and the print pipe while
// it waits for its command.
#pragma once

#include <csignal>

#include "core/ports/failure.h"

namespace labels {

void NoteStopSignal(int signal_number);
// The signal noted, 0 when none.
int PendingStopSignal();
// Forgets an INT (the operator's Ctrl-C) so that the program can still wait for a key;
// returns false, forgetting nothing, when the pending signal is another one.
bool ForgetOperatorInterrupt();

// The failure "interrupted" for a signal, e.g. "LPT1: interrupted (signal TERM)".
Failure InterruptedBy(int signal_number, const std::string& subject);

}  // namespace labels
