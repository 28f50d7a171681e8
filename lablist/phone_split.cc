#include "lablist/phone_split.h"

namespace labels {

std::optional<SplitPhone> SplitPhoneNumber(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
  if (digits.size() == 10) return SplitPhone{digits.substr(0, 3), digits.substr(3)};
  if (digits.size() <= 7) return SplitPhone{"", digits};
  return std::nullopt;
}

}  // namespace labels
