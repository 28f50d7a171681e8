// Test support: keys written as text, the one form tests script a keyboard in
// (FakeConsole::Keys). Plain characters stand for themselves; names in angle brackets stand for
// the other keys: <Enter> <Tab> <BS> <Esc> <Up> <Down> <Left> <Right> <Home> <End> <Del>
// <F1> ... <F10>, and <xNN> for the extended key of decimal code NN.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/keys.h"

namespace labels::testing {

inline Key NamedKey(std::string_view name) {
  struct Named {
    std::string_view name;
    Key key;
  };
  static const Named kNames[] = {
      {"Enter", Plain(kKeyEnter)},  {"Tab", Plain(kKeyTab)},        {"BS", Plain(kKeyBackspace)},
      {"Esc", Plain(kKeyEscape)},   {"Up", Extended(kKeyUp)},       {"Down", Extended(kKeyDown)},
      {"Left", Extended(kKeyLeft)}, {"Right", Extended(kKeyRight)}, {"Home", Extended(kKeyHome)},
      {"End", Extended(kKeyEnd)},   {"Del", Extended(kKeyDelete)},
  };
  for (const Named& named : kNames) {
    if (named.name == name) return named.key;
  }
  if (name.size() >= 2 && name[0] == 'F')
    return Extended(static_cast<uint8_t>(kKeyF1 - 1 + std::stoi(std::string(name.substr(1)))));
  if (name.size() >= 2 && name[0] == 'x') return Extended(static_cast<uint8_t>(std::stoi(std::string(name.substr(1)))));
  throw std::invalid_argument("unknown key <" + std::string(name) + ">");
}

inline std::vector<Key> ParseKeys(std::string_view script) {
  std::vector<Key> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    size_t close = script[i] == '<' ? script.find('>', i) : std::string_view::npos;
    if (close != std::string_view::npos && close > i + 1) {
      keys.push_back(NamedKey(script.substr(i + 1, close - i - 1)));
      i = close;
    } else {
      keys.push_back(Plain(static_cast<uint8_t>(script[i])));
    }
  }
  return keys;
}

// The text repeated n times, for runs of keys such as "<Tab>".
inline std::string Times(int n, std::string_view text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// Answers to a dialogue's questions, each ended by <Enter>.
inline std::string Answers(const std::vector<std::string>& answers) {
  std::string out;
  for (const std::string& answer : answers) out += answer + "<Enter>";
  return out;
}

}  // namespace labels::testing
