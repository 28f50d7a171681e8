#include "host/menu_return.h"

#include <algorithm>
#include <cstdlib>

#include "core/ports/failure.h"

namespace labels {

void MarkStartedByMenu() { setenv(kFromMenuVariable, "1", 1); }

bool StartedByMenu() {
  const char* value = std::getenv(kFromMenuVariable);
  return value != nullptr && *value != '\0';
}

namespace {

constexpr std::string_view kPress = "  ANY KEY FOR THE MENU";
constexpr size_t kMostFailureRows = 4;

// text in rows of width, each broken at its last blank that fits (a word longer than a row
// is cut), the last row leaving room for last_room more.
std::vector<std::string> WrappedRows(std::string text, size_t width, size_t last_room) {
  std::vector<std::string> rows;
  while (text.size() + last_room > width) {
    size_t cut = std::min(text.size(), width);
    // A blank at cut itself ends a full row; the last piece breaks before its last word.
    size_t blank = text.rfind(' ', cut < text.size() ? cut : cut - 1);
    bool at_blank = blank != std::string::npos && blank > 0;
    if (at_blank) cut = blank;
    rows.push_back(text.substr(0, cut));
    text.erase(0, at_blank ? cut + 1 : cut);
  }
  rows.push_back(text);
  return rows;
}

// The code "(error 25)" stays on one row: its blank is held as a byte no failure line has
// (they show control bytes as \xNN) while the line is broken into rows.
constexpr char kHeldBlank = '\x01';

std::string Unbroken(std::string line) {
  if (size_t code = line.rfind(" (error "); code != std::string::npos) line[code + 7] = kHeldBlank;
  return line;
}

std::vector<std::string> Broken(std::vector<std::string> rows) {
  for (std::string& row : rows) std::replace(row.begin(), row.end(), kHeldBlank, ' ');
  return rows;
}

std::string Shortened(const std::string& text, size_t most) {
  return text.size() <= most ? text : "..." + text.substr(text.size() - (most - 3));
}

}  // namespace

std::vector<std::string> FailureOnScreen(const std::string& program, const Failure& failure, size_t width,
                                         size_t last_room) {
  constexpr size_t kShortest = 16;
  std::string subject = failure.subject();
  // A reason longer than the rows cannot be shown whole whatever the rest.
  std::string detail = failure.detail().substr(0, kMostFailureRows * width);
  if (detail.size() < failure.detail().size()) detail += "...";
  auto rows_of = [&] {
    return WrappedRows(Unbroken(FailureLine(program, Failure(failure.kind(), subject, detail))), width, last_room);
  };
  std::vector<std::string> rows = rows_of();
  // Too long for the rows: the subject (a path, a device) loses its start first, then the
  // reason its end.
  while (rows.size() > kMostFailureRows && subject.size() > kShortest) {
    subject = Shortened(subject, std::max(kShortest, subject.size() - kShortest));
    rows = rows_of();
  }
  for (size_t kept = detail.size(); rows.size() > kMostFailureRows && kept > kShortest;) {
    kept -= kShortest;
    detail = failure.detail().substr(0, kept) + "...";
    rows = rows_of();
  }
  return Broken(rows);
}

bool ShowFailureUntilKey(Console& console, const std::string& program, const Failure& failure) {
  constexpr size_t kWidth = Screen::kColumns - 1;  // the last cell would move the cursor on
  std::vector<std::string> rows = FailureOnScreen(program, failure, kWidth, kPress.size());
  rows.back() += kPress;
  console.SetColours(kBrightWhite, kRed);
  int first_row = Screen::kRows - static_cast<int>(rows.size()) + 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string row = rows[i];
    row.resize(kWidth, ' ');
    console.Locate(first_row + static_cast<int>(i), 1);
    console.Write(row);
  }
  console.Locate(Screen::kRows, static_cast<int>(rows.back().size()) + 1);
  console.ShowCursor(true);
  try {
    while (!console.ReadKeyNoTimeout()) {
    }
  } catch (const Failure&) {
    return false;
  }
  return true;
}

}  // namespace labels
