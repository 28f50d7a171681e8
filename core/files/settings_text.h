// The text of the settings file, settings.conf: one setting a line,
//
//   name = value
//
// the name being the setting's environment variable without LABELS_, in lower case
// ("printer" for LABELS_PRINTER, "drive_b" for LABELS_DRIVE_B), blanks around the name and
// the value not counted. In a value "\n" stands for a line break (the return address's
// lines) and "\\" for one backslash. An empty line, a line beginning with "#" and a line
// without "=" say nothing, and are kept as they are when the text is written again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

class SettingsText {
 public:
  explicit SettingsText(std::string_view text = {});

  // The value of the variable (LABELS_PRINTER), nothing when the text does not set it; the
  // last line of a name counts.
  std::optional<std::string> Get(std::string_view variable) const;
  // Replaces the variable's line (its first, dropping any later ones) or appends one; an empty
  // value removes it.
  void Set(std::string_view variable, std::string_view value);
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
};

// What every program's --help says of the file, after its list of settings: a literal, so
// that it joins the literal of a help text.
#define LABELS_SETTINGS_FILE_HELP                                                        \
  "Each setting may also be written in $XDG_CONFIG_HOME/labels/settings.conf (else\n"    \
  "~/.config/labels/settings.conf) as name = value, the name without LABELS_ in lower\n" \
  "case (labels(5)); the environment beats the file.\n"

// "printer" for "LABELS_PRINTER"; nothing for a variable not of the suite.
std::optional<std::string> SettingName(std::string_view variable);

// The line Set writes for the value, as the file holds it ("return_address = A\nB" for a
// value of two lines); nothing for a variable not of the suite, or for an empty value, whose
// line Set removes.
std::optional<std::string> SettingLine(std::string_view variable, std::string_view value);

}  // namespace labels
