// Lists of numbers counted from 1, as --used and --pages take them: "1-7,12,15".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace labels {

struct NumberRange {
  int first = 1, last = 1;
};

// Numbers and ranges FIRST-LAST parted by commas, each number from 1 to 999999 and no range
// backwards; nothing when text is not such a list.
std::optional<std::vector<NumberRange>> ParseNumberRanges(std::string_view text);
bool InRanges(const std::vector<NumberRange>& ranges, int number);

}  // namespace labels
