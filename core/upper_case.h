// Upper case of bytes, as the suite shows names and messages.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace labels {

inline char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

inline std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

}  // namespace labels
