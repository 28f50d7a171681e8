/*
 * Holds the settings file as its lines, without their line ends, and parses them anew on each Get
 * or Set, so lines that set nothing pass through unchanged. A variable is first turned into its
 * lower-case name, and the names in the lines are lowered before they are compared. Values are
 * escaped on the way in and unescaped on the way out, which keeps a value of several lines on one
 * line of the file.
 */
#include "core/files/settings_text.h"

#include "core/text/upper_case.h"

namespace labels {
namespace {

constexpr std::string_view kVariablePrefix = "LABELS_";

std::string_view Trimmed(std::string_view text) {
  // The carriage return counts as a blank, so a file with CR LF line ends gives values without a
  // stray CR.
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The name and the raw value of a setting's line; nothing for a line that sets nothing.
std::optional<std::pair<std::string_view, std::string_view>> SettingOf(std::string_view line) {
  std::string_view name = Trimmed(line.substr(0, line.find('=')));
  // Without an "=" the name above is the whole line, so the sign has to be looked for separately
  // here.
  if (line.find('=') == std::string_view::npos || name.empty() || name[0] == '#') return std::nullopt;
  // The line is split at its first "=" only, so a value may hold more of them: "a = b=c" gives
  // "b=c".
  return std::make_pair(name, Trimmed(line.substr(line.find('=') + 1)));
}

std::string Unescaped(std::string_view raw) {
  std::string value;
  for (size_t i = 0; i < raw.size(); ++i) {
    // Only "\n" and "\\" are escapes. Before another character, or at the end of the value, a
    // backslash stands for itself.
    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
      value += raw[++i] == 'n' ? '\n' : '\\';
    } else {
      value += raw[i];
    }
  }
  return value;
}

std::string Escaped(std::string_view value) {
  std::string raw;
  for (char c : value) {
    if (c == '\n') {
      raw += "\\n";
    } else if (c == '\\') {
      raw += "\\\\";
    } else if (c != '\r') {
      raw += c;
    }
  }
  return raw;
}

}  // namespace

std::optional<std::string> SettingName(std::string_view variable) {
  // The bare prefix is refused too, as it would give a setting with an empty name.
  if (variable.substr(0, kVariablePrefix.size()) != kVariablePrefix || variable.size() == kVariablePrefix.size())
    return std::nullopt;
  return Lower(std::string(variable.substr(kVariablePrefix.size())));
}

std::optional<std::string> SettingLine(std::string_view variable, std::string_view value) {
  std::optional<std::string> name = SettingName(variable);
  if (!name || value.empty()) return std::nullopt;
  return *name + " = " + Escaped(value);
}

SettingsText::SettingsText(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines_.emplace_back(text.substr(0, end));
    // A line end closes its line and starts none, so "a\n" and "a" both give one line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

std::optional<std::string> SettingsText::Get(std::string_view variable) const {
  std::optional<std::string> name = SettingName(variable);
  std::optional<std::string> value;
  for (const std::string& line : lines_) {
    // The loop runs on after a match, and so a later line of the same name replaces the value
    // found before.
    if (auto setting = SettingOf(line); name && setting && Lower(std::string(setting->first)) == *name)
      value = Unescaped(setting->second);
  }
  return value;
}

void SettingsText::Set(std::string_view variable, std::string_view value) {
  std::optional<std::string> name = SettingName(variable);
  if (!name) return;
  std::string line = SettingLine(variable, value).value_or("");
  // An empty value counts as already placed: the matching lines are dropped and nothing is put in
  // or appended.
  bool placed = value.empty();
  std::vector<std::string> lines;
  for (std::string& old : lines_) {
    if (auto setting = SettingOf(old); setting && Lower(std::string(setting->first)) == *name) {
      if (!placed) lines.push_back(line);
      placed = true;
    } else {
      lines.push_back(std::move(old));
    }
  }
  if (!placed) lines.push_back(line);
  lines_ = std::move(lines);
}

std::string SettingsText::Text() const {
  std::string text;
  // Each line gets a line end, also a last line that had none when it was read.
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace labels
