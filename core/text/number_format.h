// How the programs write and read numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace labels {

// A number as part of a line: a blank (a minus sign when negative), the digits, a blank.
std::string PlainNumber(double value);
// The "####" format: the nearest whole number, right-justified in 4 columns. A number that
// needs more columns is written whole.
std::string Hashes(double value);
// The same of a whole number, written at `to` (room for 20 bytes); returns the end.
char* PutHashes(char* to, int64_t whole);
// The nearest whole number, halves away from zero.
int64_t RoundToWhole(double value);
// The decimal number at the start of text: optional minus, digits, optionally a point and
// digits; reading stops at the first character that cannot continue it. 0 when there is none.
double LeadingValue(std::string_view text);
// A typed answer that is wholly a number (blanks around it allowed); empty gives 0.
std::optional<double> ParseNumberAnswer(std::string_view text);

}  // namespace labels
