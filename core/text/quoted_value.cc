#include "core/text/quoted_value.h"

#include "core/text/utf8.h"

namespace labels {

std::string QuotedValue(std::string_view value) {
  size_t at = 0;
  if (value.size() <= kLongestQuote) {
    at = value.size();  // no more characters than bytes: all of it, as most values
  } else {
    for (size_t characters = 0; characters < kLongestQuote && at < value.size(); ++characters) NextCodePoint(value, at);
  }
  std::string quoted;
  quoted.reserve(at + 5);
  quoted.append("\"").append(value.substr(0, at));
  if (at < value.size()) quoted += "...";
  quoted += '"';
  return quoted;
}

}  // namespace labels
