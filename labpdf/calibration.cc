/*
 * Turns the text of an offset or a scale into the numbers of a Calibration, and finds or replaces
 * such corrections in a text made of named sections. A pair is split at its comma, each half is
 * read as a number, and what follows the number must be a known unit or, for a scale, nothing.
 * ReadProfile passes its values through SetOffset and SetScale, so a profile line obeys the same
 * rules as text given directly. WithProfile writes back the texts those two kept, not the numbers,
 * so saving loses nothing to rounding.
 */
#include "labpdf/calibration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/text/upper_case.h"
#include "labpdf/paper.h"

namespace labels {
namespace {

constexpr double kLargestOffset = 2 * kPointsPerInch;
constexpr double kSmallestScale = 0.5, kLargestScale = 2;

// A carriage return is dropped at the end only, which lets lines ending in "\r\n" read like the
// others.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// from_chars takes no leading plus, so one is removed first. For "1 in" value is 1 and rest is
// "in".
bool ReadNumber(std::string_view text, double& value, std::string_view& rest) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  rest = Trimmed(std::string_view(end, static_cast<size_t>(text.data() + text.size() - end)));
  return true;
}

bool ReadLength(std::string_view text, double& points) {
  double value = 0;
  std::string_view unit;
  if (!ReadNumber(text, value, unit)) return false;
  std::string lower = Lower(unit);
  // An unknown unit gets the scale 0. "1pt" would then be 0 points and within the limit, so the
  // return has to test the scale as well.
  double scale = lower == "" || lower == "in" ? kPointsPerInch : lower == "mm" ? kPointsPerMillimetre : 0;
  points = value * scale;
  // from_chars also reads "inf" and "nan"; both fail this comparison, as they do the range test in
  // ReadFactor.
  return scale != 0 && std::abs(points) <= kLargestOffset;
}

bool ReadFactor(std::string_view text, double& factor) {
  std::string_view rest;
  return ReadNumber(text, factor, rest) && rest.empty() && factor >= kSmallestScale && factor <= kLargestScale;
}

// The two parts of "A,B".
bool Split(std::string_view text, std::string_view& first, std::string_view& second) {
  size_t comma = text.find(',');
  // A second comma is refused, so "0,5,1" is not taken for a pair.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return false;
  first = text.substr(0, comma);
  second = text.substr(comma + 1);
  return true;
}

// The pieces point into text, which must outlive them. Blank lines are kept, but a newline at the
// very end starts no further line: "a\n" is one line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The name of a section head "[NAME]"; nothing for another line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trimmed(line);
  // The size test comes first because front() and back() may not be called on an empty view.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trimmed(line.substr(1, line.size() - 2));
}

}  // namespace

bool SetOffset(Calibration& calibration, std::string_view text) {
  std::string_view x, y;
  double offset_x = 0, offset_y = 0;
  // Both halves are read into locals before anything is stored, so a bad second half leaves the
  // calibration untouched.
  if (!Split(text, x, y) || !ReadLength(x, offset_x) || !ReadLength(y, offset_y)) return false;
  calibration.offset_x = offset_x;
  calibration.offset_y = offset_y;
  calibration.offset_text = std::string(Trimmed(text));
  return true;
}

bool SetScale(Calibration& calibration, std::string_view text) {
  std::string_view x, y;
  double scale_x = 1, scale_y = 1;
  if (!Split(text, x, y) || !ReadFactor(x, scale_x) || !ReadFactor(y, scale_y)) return false;
  calibration.scale_x = scale_x;
  calibration.scale_y = scale_y;
  calibration.scale_text = std::string(Trimmed(text));
  return true;
}

bool IsProfileName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

ProfileRead ReadProfile(std::string_view text, std::string_view name) {
  ProfileRead read;
  bool inside = false;
  for (std::string_view line : Lines(text)) {
    if (std::optional<std::string_view> section = SectionName(line)) {
      // The next head ends the search, so of two sections with the same name the first counts.
      if (inside) break;
      inside = *section == name;
      // Set as soon as the head is found: a section without any lines gives the identity, not
      // nothing.
      if (inside) read.calibration = Calibration{};
      continue;
    }
    std::string_view content = Trimmed(line);
    if (!inside || content.empty() || content.front() == '#' || content.front() == ';') continue;
    size_t equals = content.find('=');
    std::string key = equals == std::string_view::npos ? "" : Lower(Trimmed(content.substr(0, equals)));
    std::string_view value = equals == std::string_view::npos ? "" : Trimmed(content.substr(equals + 1));
    // An unknown key, or a line without "=", counts as good. A bad value leaves what an earlier
    // line set, and reading goes on.
    bool good = key == "offset"  ? SetOffset(*read.calibration, value)
                : key == "scale" ? SetScale(*read.calibration, value)
                                 : true;
    if (!good && read.problem.empty()) read.problem = std::string(content);
  }
  return read;
}

std::string WithProfile(std::string_view text, std::string_view name, const Calibration& calibration) {
  std::string section =
      "[" + std::string(name) + "]\noffset = " + calibration.offset_text + "\nscale = " + calibration.scale_text + "\n";
  std::string result;
  bool inside = false, placed = false;
  for (std::string_view line : Lines(text)) {
    if (std::optional<std::string_view> head = SectionName(line)) {
      inside = *head == name;
      // The new section stands where the first of that name stood. The old lines, comments and
      // blank ones included, are dropped, and so is any later section of the same name.
      if (inside && !placed) {
        result += section;
        placed = true;
      }
      if (inside) continue;
    }
    if (inside) continue;
    result += line;
    result += '\n';
  }
  if (!placed) {
    // One blank line sets the new section apart, unless the text is empty or already ends with
    // one.
    if (!result.empty() && !result.ends_with("\n\n")) result += '\n';
    result += section;
  }
  return result;
}

}  // namespace labels
