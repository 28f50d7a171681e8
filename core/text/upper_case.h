// Upper and lower case of bytes: upper as the suite shows names and messages, lower for names
// matched without regard to case (file names, sheet names, header columns).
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

inline char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

inline std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

}  // namespace labels
