// Cell values of both spreadsheet formats as the text import reads.
#pragma once

#include <string>

namespace labels {

// A number as a spreadsheet holds it ("2139", "62704.0", "4.045550165E9") as its digits when
// it is whole, else as written.
std::string NumberText(const std::string& value);

// Days from 1970-01-01 as "YYYY-MM-DD" (the civil calendar's rule, proleptic Gregorian).
std::string DateText(long days);

// A row's cells: a worksheet has at most this many columns.
constexpr size_t kMostColumns = 16384;

}  // namespace labels
