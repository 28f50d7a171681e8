// A value as a message quotes it: in double quotes, at most kLongestQuote characters of it,
// then "..." for the rest. A message never echoes a value of any length whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace labels {

constexpr size_t kLongestQuote = 60;

// Characters are UTF-8 code points (a malformed byte counts as one), so no sequence is split.
std::string QuotedValue(std::string_view value);
// The same appended to a message being made.
void AppendQuotedValue(std::string& out, std::string_view value);

}  // namespace labels
