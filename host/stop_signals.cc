/*
 * Holds the last stop signal noted, for waiting code to poll, and words it as a Failure.
 */
#include "host/stop_signals.h"

#include <cstring>

namespace labels {
namespace {

// This type may be written from a signal handler.
volatile sig_atomic_t g_signal = 0;

}  // namespace

void NoteStopSignal(int signal_number) { g_signal = signal_number; }

int PendingStopSignal() { return g_signal; }

bool ForgetOperatorInterrupt() {
  if (g_signal != SIGINT) return false;
  g_signal = 0;
  return true;
}

Failure InterruptedBy(int signal_number, const std::string& subject) {
  return Failure(FailureKind::kInterrupted, subject, std::string("signal ") + sigabbrev_np(signal_number));
}

}  // namespace labels
