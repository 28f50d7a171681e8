#include "core/text/quoted_value.h"

#include "core/text/utf8.h"

namespace labels {

std::string QuotedValue(std::string_view value) {
  std::string quoted;
  AppendQuotedValue(quoted, value);
  return quoted;
}

void AppendQuotedValue(std::string& out, std::string_view value) {
  size_t at = 0;
  if (value.size() <= kLongestQuote) {
    at = value.size();  // no more characters than bytes: all of it, as most values
  } else {
    for (size_t characters = 0; characters < kLongestQuote && at < value.size(); ++characters) NextCodePoint(value, at);
  }
  out.reserve(out.size() + at + 5);
  out += '"';
  out.append(value.substr(0, at));
  if (at < value.size()) out += "...";
  out += '"';
}

}  // namespace labels
