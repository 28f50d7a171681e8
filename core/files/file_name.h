// File names on a drive: "X:NAME" with a plain short name (up to 8 characters, optionally a
// dot and up to 3 more), case-insensitive and kept in upper case. Anything else (a second
// drive, a folder separator, "..", control bytes, a name too long) is "bad file name".
#pragma once

#include <string>
#include <string_view>

namespace labels {

struct DriveFileName {
  char drive = 'B';  // upper case
  std::string name;  // upper case, e.g. "LAB.000"
  std::string ToString() const { return std::string(1, drive) + ":" + name; }
};

// Throws Failure (bad file name) naming the text as given.
DriveFileName ParseFileName(std::string_view text);
// True when text is a drive file name exactly as a drive lists it: valid and in upper case.
bool IsDriveFileName(std::string_view text);

}  // namespace labels
