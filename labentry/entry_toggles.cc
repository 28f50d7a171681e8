/*
 * Turns F1 to F4 into toggles, and on a flip redraws that toggle's label over its place in the
 * legend.
 */
#include "labentry/entry_toggles.h"

namespace labels {
namespace {

struct ToggleLabel {
  std::string_view text;
  int column;
};

// In Toggle order, since the toggle's value is the index; columns count from 1 in kLegend.
constexpr std::array<ToggleLabel, 4> kLabels = {{
    {"SAME ADD1", 5},
    {"SAME ADD2", 20},
    {"SAME CITY STATE ZIP", 35},
    {"CAPTURE PHONE#", 60},
}};

}  // namespace

std::optional<Toggle> ToggleOfKey(Key key) {
  if (!key.extended || key.code < kKeyF1 || key.code > kKeyF1 + 3) return std::nullopt;
  // F3 is kKeyF1 + 2 and gives kSameCityStateZip.
  return static_cast<Toggle>(key.code - kKeyF1);
}

void EntryToggles::Flip(Console& console, Toggle toggle) {
  auto index = static_cast<size_t>(toggle);
  console.Beep();
  int row = console.CursorRow();
  int column = console.CursorColumn();
  console.Locate(25, kLabels[index].column);
  on_[index] = !on_[index];
  console.SetColours(on_[index] ? kBrightWhite : kGrey, kBlue);
  console.Write(kLabels[index].text);
  console.SetColours(kYellow, kBlack);
  console.Locate(row, column);
}

}  // namespace labels
