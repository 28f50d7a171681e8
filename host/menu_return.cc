#include "host/menu_return.h"

#include <cstdlib>

#include "core/ports/failure.h"

namespace labels {

void MarkStartedByMenu() { setenv(kFromMenuVariable, "1", 1); }

bool StartedByMenu() {
  const char* value = std::getenv(kFromMenuVariable);
  return value != nullptr && *value != '\0';
}

std::string FailureOnScreen(const std::string& program, const Failure& failure, size_t width) {
  std::string line = FailureLine(program, failure);
  if (line.size() <= width) return line;
  std::string code = " (error " + std::to_string(failure.code()) + ")";
  if (failure.kind() != FailureKind::kPrinterFailure || failure.detail().empty() || width < code.size() + 16) {
    line = FailureLine(program, Failure(failure.kind(), failure.subject()));  // without the detail
    return line.substr(0, width);
  }
  // A printer's failure too long: the subject and the detail, which says why (the printer
  // command's own message), beside the code, cut to fit.
  const std::string& subject = failure.subject();
  std::string text = subject.empty() ? "" : subject + (subject.back() == ':' ? " " : ": ");
  text += failure.detail();
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  if (text.size() + code.size() > width) text = text.substr(0, width - code.size() - 3) + "...";
  return text + code;
}

bool ShowFailureUntilKey(Console& console, const std::string& program, const Failure& failure) {
  constexpr std::string_view kPress = "  ANY KEY FOR THE MENU";
  constexpr size_t kWidth = Screen::kColumns - 1;  // the last cell would move the cursor on
  std::string line = FailureOnScreen(program, failure, kWidth - kPress.size());
  line += kPress;
  line.resize(kWidth, ' ');
  console.SetColours(kBrightWhite, kRed);
  console.Locate(Screen::kRows, 1);
  console.Write(line);
  console.Locate(Screen::kRows, static_cast<int>(line.find_last_not_of(' ')) + 2);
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
