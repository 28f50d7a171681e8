// A printer's calibration: the correction that makes its pages land where they are meant to,
// applied to every page labpdf writes (page_output.h): a point (x, y) of a page, in points from
// its top left corner, is put at (offset_x + scale_x * x, offset_y + scale_y * y). +X moves
// right, +Y down; the scale is about the page's top left corner.
//
// Corrections are kept per printer in a profiles file (labels(5)), one section a printer:
//
//   [laser]
//   offset = 0.1in,-2mm
//   scale = 1.002,0.998
//
// An offset is two lengths, each a number with the unit "in" or "mm" (inches when none); a
// scale is two numbers from 0.5 to 2. Lines starting with "#" or ";", and blank lines, are
// passed over; so is a line of a section that is neither.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace labels {

struct Calibration {
  double offset_x = 0, offset_y = 0;  // points
  double scale_x = 1, scale_y = 1;
  // As given, for saving them: "0.1in,-2mm", "1.002,0.998".
  std::string offset_text = "0,0", scale_text = "1,1";

  bool IsIdentity() const { return offset_x == 0 && offset_y == 0 && scale_x == 1 && scale_y == 1; }
};

// Each fails (false, calibration as it was) on text that is not an offset or a scale.
bool SetOffset(Calibration& calibration, std::string_view text);
bool SetScale(Calibration& calibration, std::string_view text);

// A profile name is letters, digits, "-", "_" and "." (so it can stand in a section's head).
bool IsProfileName(std::string_view name);

// The profile named name in the file's text; nothing when there is no such section.
// Lines of the section that cannot be read are a problem: the text of the first is given.
struct ProfileRead {
  std::optional<Calibration> calibration;
  std::string problem;  // empty when none
};
ProfileRead ReadProfile(std::string_view text, std::string_view name);

// The file's text with the profile named name set to calibration: its section replaced in
// place, or added at the end.
std::string WithProfile(std::string_view text, std::string_view name, const Calibration& calibration);

}  // namespace labels
