/*
 * Turns numbers into text and text into numbers. On the way out, Hashes rounds with RoundToWhole
 * and lays the result out with PutHashes, while PlainNumber keeps fractions. On the way in,
 * NumberLength decides which characters count as a number, and strtod only converts what it has
 * measured.
 */
#include "core/text/number_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace labels {
namespace {

std::string Digits(double value) {
  // Below 1e15 a whole double fits int64_t and prints with all its digits; anything else gets
  // seven significant digits. The sign is dropped here because PlainNumber writes it.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    return std::to_string(static_cast<int64_t>(std::fabs(value)));
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", std::fabs(value));
  return text;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the number at the start of text (sign, digits, point, digits); 0 if none.
size_t NumberLength(std::string_view text, bool allow_plus) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || (allow_plus && text[i] == '+'))) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    size_t point = i++;
    size_t fraction = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++fraction;
    // A point with no digits after it is kept only if digits came before: "7." has length 2, "."
    // has none.
    if (fraction == 0) i = point + (digits > 0 ? 1 : 0);
    digits += fraction;
  }
  return digits > 0 ? i : 0;
}

}  // namespace

std::string PlainNumber(double value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += Digits(value);
  text += ' ';
  return text;
}

std::string Hashes(double value) {
  char text[24];
  return std::string(text, PutHashes(text, RoundToWhole(value)));
}

char* PutHashes(char* to, int64_t whole) {
  if (whole >= 0 && whole < 10000) {  // the usual count: its four columns filled from the right
    // For 70, column 3 takes 0, column 2 takes 7, and the others find whole at 0 and become
    // blanks. Column 3 is exempt from blanking so that zero shows a digit.
    for (int column = 3; column >= 0; --column, whole /= 10)
      to[column] = whole != 0 || column == 3 ? static_cast<char>('0' + whole % 10) : ' ';
    return to + 4;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
  size_t length = static_cast<size_t>(end - digits);
  for (size_t i = length; i < 4; ++i) *to++ = ' ';
  std::memcpy(to, digits, length);
  return to + length;
}

int64_t RoundToWhole(double value) {
  // llround has no defined result for NaN, infinity or values out of range, so these are settled
  // first; infinity gives 0, not a limit.
  if (!std::isfinite(value)) return 0;
  if (value > 9e18) return INT64_MAX;
  if (value < -9e18) return INT64_MIN;
  return static_cast<int64_t>(std::llround(value));
}

double LeadingValue(std::string_view text) {
  size_t length = NumberLength(text, false);
  // strtod alone would also accept leading blanks, exponents and hex; given the measured prefix,
  // "1e5" yields 1.
  return length == 0 ? 0.0 : std::strtod(std::string(text.substr(0, length)).c_str(), nullptr);
}

std::optional<double> ParseNumberAnswer(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0.0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  size_t length = NumberLength(text, true);
  // "12AB" measures 2 of 4 characters, so it is refused rather than read as 12.
  if (length == 0 || length != text.size()) return std::nullopt;
  return std::strtod(std::string(text).c_str(), nullptr);
}

}  // namespace labels
