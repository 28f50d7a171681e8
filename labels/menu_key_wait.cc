#include "labels/menu_key_wait.h"

#include <string>

#include "core/ui/dialogue.h"

namespace labels {

Key WaitMenuKey(Console& console, Clock& clock) {
  for (;;) {
    if (std::optional<Key> key = console.ReadKey()) return *key;
    // Only a new second changes cells, so an idle menu sends nothing to the terminal.
    std::string time = clock.Time();
    if (!ShowsTime(console.screen(), time)) RefreshTime(console, time);
  }
}

}  // namespace labels
