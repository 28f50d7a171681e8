// A program that the menu started goes back to the menu when a failure ends its run: the
// failure is shown on row 25 of the screen, the program waits for a key, and the menu is
// started again, so a typing error does not drop the operator to the shell. The menu says
// that it started a program through the environment variable LABELS_FROM_MENU. Run on its
// own, a program that fails ends with its line on standard error and the failure's code.
#pragma once

#include <string>
#include <vector>

#include "core/ports/console.h"
#include "core/ports/failure.h"

namespace labels {

constexpr const char* kFromMenuVariable = "LABELS_FROM_MENU";

// Called by the menu: every program it starts from now on is started by the menu.
void MarkStartedByMenu();
bool StartedByMenu();

// The failure's line as on standard error, in rows of width (the last leaving room for
// last_room more), broken between words: its reason is never left out. A line too long for
// four rows keeps the end of its subject (a path, a device) and the whole reason; only a
// reason longer than the rows loses its end, with "...".
std::vector<std::string> FailureOnScreen(const std::string& program, const Failure& failure, size_t width,
                                         size_t last_room);

// Shows the failure on the last rows (row 25, and the rows above when it needs them)
// followed by "ANY KEY FOR THE MENU", in 79 columns, and waits for a key. Returns false when
// the wait ends without one (a signal, the terminal gone).
bool ShowFailureUntilKey(Console& console, const std::string& program, const Failure& failure);

}  // namespace labels
