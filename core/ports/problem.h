// A problem found in an outside file or a list: where it is and what is wrong. Problems are
// collected, never thrown, so that one run can name every one of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace labels {

struct Problem {
  int line = 0;    // from 1; 0 when the problem concerns the whole file
  int column = 0;  // from 1 (a character of the line, or a CSV column); 0 when none
  std::string message;
};

// "contacts.csv:12:3: last name: ... is 45 characters long; the field holds 13", control
// characters of the file's name or texts written as \xNN.
std::string ProblemLine(const std::string& file, const Problem& problem);
// The same for a note: "contacts.csv:12:6: note: zip: ZIP+4 ...".
std::string NoteLine(const std::string& file, const Problem& note);
// Appends text as these lines write it: control characters as \xNN.
void AppendPrintable(std::string& out, std::string_view text);
// Appends the line, kind ("note: " or "") before its message, for reports of thousands.
void AppendProblemLine(std::string& out, const std::string& file, const Problem& problem, std::string_view kind);

}  // namespace labels
