/*
 * Reads a list of numbers and ranges item by item from the left, giving nothing at the first bad
 * item, and tests numbers against the ranges read.
 */
#include "labpdf/number_ranges.h"

#include <algorithm>
#include <charconv>

namespace labels {
namespace {

constexpr int kLargest = 999999;

bool ReadNumber(std::string_view text, int& number) {
  // At most six digits, so from_chars cannot overflow an int; signs and spaces are refused as
  // well.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      text.size() > 6)
    return false;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number >= 1 && number <= kLargest;
}

}  // namespace

std::optional<std::vector<NumberRange>> ParseNumberRanges(std::string_view text) {
  std::vector<NumberRange> ranges;
  for (;;) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    size_t dash = item.find('-');
    NumberRange range;
    // Without a dash the whole item is the number, and last equals first.
    if (!ReadNumber(item.substr(0, dash), range.first)) return std::nullopt;
    range.last = range.first;
    if (dash != std::string_view::npos && (!ReadNumber(item.substr(dash + 1), range.last) || range.last < range.first))
      return std::nullopt;
    ranges.push_back(range);
    if (comma == std::string_view::npos) return ranges;
    // After a trailing comma the rest is empty and ReadNumber refuses it, so "5," gives nothing.
    text.remove_prefix(comma + 1);
  }
}

bool InRanges(const std::vector<NumberRange>& ranges, int number) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const NumberRange& range) { return number >= range.first && number <= range.last; });
}

}  // namespace labels
