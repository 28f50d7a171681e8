/*
 * Writes whole numbers without point or exponent, and works out dates from day counts by integer
 * arithmetic alone.
 */
#include "lablist/sheet_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace labels {

std::string NumberText(const std::string& value) {
  char* end = nullptr;
  double number = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || *end != '\0' || !std::isfinite(number)) return value;
  // Below 1e15 a double holds each whole number exactly: "4.045550165E9" becomes "4045550165",
  // while "0.5" stays as written.
  if (number == std::floor(number) && std::fabs(number) < 1e15) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", number);
    return digits;
  }
  return value;
}

std::string DateText(long days) {
  // Years are counted from 1 March, which puts a leap day last: 0 days gives z 719468, era 4, doe
  // 135080, yoe 369, doy 306 and mp 10, so 1970-01-01.
  long z = days + 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1;
  long m = mp < 10 ? mp + 3 : mp - 9;
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y + (m <= 2), m, d);
  return text;
}

}  // namespace labels
