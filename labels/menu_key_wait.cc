#include "labels/menu_key_wait.h"

#include <string>

#include "common/dialogue.h"

namespace labels {
namespace {

constexpr int kTimeColumn = 60;

bool TimeShown(const Screen& screen, const std::string& time) {
  for (size_t i = 0; i < time.size(); ++i) {
    if (screen.At(1, kTimeColumn + static_cast<int>(i)).ch != static_cast<uint8_t>(time[i])) return false;
  }
  return true;
}

}  // namespace

Key WaitMenuKey(Console& console, Clock& clock) {
  for (;;) {
    if (std::optional<Key> key = console.ReadKey()) return *key;
    // Only a new second changes cells, so an idle menu sends nothing to the terminal.
    if (!TimeShown(console.screen(), clock.Time())) RefreshTime(console, clock);
  }
}

}  // namespace labels
