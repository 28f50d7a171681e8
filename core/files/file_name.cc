/*
 * Checks the text of a drive file name and splits it into a drive letter and a name, both in upper
 * case. ParseFileName and IsDriveFileName share one validity test, so they differ only over lower
 * case.
 */
#include "core/files/file_name.h"

#include <cctype>
#include <cstring>

#include "core/ports/failure.h"
#include "core/text/upper_case.h"

namespace labels {
namespace {

// The characters a short file name may hold besides letters and digits.
bool IsNameCharacter(unsigned char c) {
  // strchr also finds the NUL that ends its string, so a zero byte has to be ruled out first.
  return std::isalnum(c) || (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

bool IsPart(std::string_view part, size_t max_length) {
  if (part.empty() || part.size() > max_length) return false;
  for (unsigned char c : part) {
    if (c >= 128 || !IsNameCharacter(c)) return false;
  }
  return true;
}

bool IsValidFileName(std::string_view text) {
  if (text.size() < 3 || text[1] != ':' || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  std::string_view name = text.substr(2);
  size_t dot = name.find('.');
  // Without a dot, substr takes the whole name, which must then fit in 8 characters.
  if (!IsPart(name.substr(0, dot), 8)) return false;
  // Splitting at the first dot leaves a second one in the extension, where IsPart refuses it.
  return dot == std::string_view::npos || IsPart(name.substr(dot + 1), 3);
}

}  // namespace

DriveFileName ParseFileName(std::string_view text) {
  if (!IsValidFileName(text)) throw Failure(FailureKind::kBadFileName, std::string(text.substr(0, 80)));
  std::string_view name = text.substr(2);
  DriveFileName result;
  result.drive = Upper(text[0]);
  result.name = Upper(name);
  return result;
}

bool IsDriveFileName(std::string_view text) { return IsValidFileName(text) && Upper(text) == text; }

}  // namespace labels
