// Any typed text as a record number or a number answer: the value is finite, an answer the
// reader accepts is made of a number alone, and the "####" form of it is at least 4 wide.
#include <cmath>
#include <cstdlib>

#include "core/text/number_format.h"

using namespace labels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double leading = LeadingValue(text);
  if (std::isnan(leading)) std::abort();
  if (std::optional<double> answer = ParseNumberAnswer(text)) {
    if (std::isnan(*answer)) std::abort();
    if (Hashes(*answer).size() < 4) std::abort();
    if (PlainNumber(*answer).back() != ' ') std::abort();
  }
  Hashes(leading);
  RoundToWhole(leading);
  return 0;
}
