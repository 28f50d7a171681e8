// The four entry toggles on F1 to F4 and their handler, which lights or dims the toggle's
// label in the row 25 legend.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/ports/console.h"

namespace labels {

enum class Toggle { kSameAdd1, kSameAdd2, kSameCityStateZip, kCapturePhone };

constexpr std::string_view kLegend = "F1 <SAME ADD1> F2 <SAME ADD2> F3 <SAME CITY STATE ZIP> F4 <CAPTURE PHONE#>";

// F1 to F4 name a toggle; every other key names none.
std::optional<Toggle> ToggleOfKey(Key key);

class EntryToggles {
 public:
  bool on(Toggle toggle) const { return on_[static_cast<size_t>(toggle)]; }
  // The handler of F1 to F4: beeps, flips the toggle and rewrites its label on row 25,
  // bright white when on, grey when off. The cursor goes back where it was (its visibility
  // untouched) and the colours are left at yellow on black.
  void Flip(Console& console, Toggle toggle);

 private:
  std::array<bool, 4> on_{};
};

}  // namespace labels
