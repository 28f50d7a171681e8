/*
 * Reduces a program's help text and its mdoc page to the same two sets of names, so that a test
 * can compare them whatever order either lists them in. Both parsers go through the text line by
 * line and remember only which list or section they are in. Option names come out with their
 * dashes on both sides, and settings pass the same LABELS_ prefix test.
 */
#include "tests/install/man_page.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace labels::install {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool IsSettingName(const std::string& name) { return name.rfind("LABELS_", 0) == 0; }

// The option names at the start of a help line: "-o, --output FILE  text" gives -o, --output.
void AddOptionNames(const std::string& line, std::set<std::string>& options) {
  // A line of blanks alone would make substr throw; InterfaceOfHelp has already taken such lines
  // as the end of a list.
  std::string names = line.substr(line.find_first_not_of(' '));
  names = names.substr(0, names.find("  "));
  std::istringstream stream(names);
  for (std::string name; std::getline(stream, name, ',');) {
    name.erase(0, name.find_first_not_of(' '));
    // "--output FILE" becomes "--output". The test for '-' below drops continuation lines, whose
    // text does not begin with a dash.
    name = name.substr(0, name.find_first_of(" =["));
    if (!name.empty() && name[0] == '-') options.insert(name);
  }
}

}  // namespace

std::vector<ManPage> SourcePages() {
  std::vector<ManPage> pages;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LABELS_SOURCE_DIR) + "/doc/man")) {
    std::string extension = entry.path().extension().string();
    // Only a dot and one digit pass, so "labels.5" is a page of section 5 and "notes.txt" is
    // skipped.
    if (!entry.is_regular_file() || extension.size() != 2 || !std::isdigit(static_cast<unsigned char>(extension[1])))
      continue;
    pages.push_back({entry.path().string(), entry.path().stem().string(), extension[1] - '0'});
  }
  // directory_iterator gives no fixed order.
  std::sort(pages.begin(), pages.end(), [](const ManPage& a, const ManPage& b) { return a.path < b.path; });
  return pages;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

CommandLineInterface InterfaceOfHelp(const std::string& help) {
  CommandLineInterface interface;
  enum class List { kNone, kOptions, kSettings } list = List::kNone;
  // Exactly two blanks: a third would have to match [A-Z], so text indented further is never taken
  // for a name.
  static const std::regex setting_line("^  ([A-Z][A-Z0-9_]*)( .*)?$");
  for (const std::string& line : Lines(help)) {
    std::smatch match;
    if (line == "Options:")
      list = List::kOptions;
    else if (line == "Settings (environment):")
      list = List::kSettings;
    else if (line.find_first_not_of(' ') == std::string::npos)
      list = List::kNone;
    else if (list == List::kOptions && line[0] == ' ')
      AddOptionNames(line, interface.options);
    else if (list == List::kSettings && std::regex_match(line, match, setting_line) && IsSettingName(match[1]))
      interface.settings.insert(match[1]);
  }
  return interface;
}

CommandLineInterface InterfaceOfPage(const std::string& mdoc) {
  CommandLineInterface interface;
  std::string section;
  int depth = 0;  // of .Bl lists; the entries that count are those of the outermost list
  for (const std::string& line : Lines(mdoc)) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == ".Sh") {
      section = line.substr(4);
      // A list left open in one section must not shift the depth in the next.
      depth = 0;
    } else if (words[0] == ".Bl") {
      ++depth;
    } else if (words[0] == ".El") {
      --depth;
    } else if (words[0] == ".It" && depth == 1 && section == "OPTIONS") {
      // In ".It Fl o Ar file , Fl \-output Ar file" the words after each Fl are "o" and
      // "\-output"; without the backslash and with "-" in front they become "-o" and "--output".
      for (size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] != "Fl") continue;
        std::string name = words[i + 1];
        name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
        interface.options.insert("-" + name);
      }
    } else if (words[0] == ".It" && depth == 1 && section == "ENVIRONMENT" && words.size() > 2 && words[1] == "Ev" &&
               IsSettingName(words[2])) {
      interface.settings.insert(words[2]);
    }
  }
  return interface;
}

}  // namespace labels::install
