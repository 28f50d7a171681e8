// Test support: runs labpdf as a program and reads back the words of a PDF with their boxes
// (pdftotext -bbox, from poppler-utils), in points from the top left corner of their page.
#pragma once

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace labels::testing {

// pdftotext puts the top of a word at its baseline less the ascent of DejaVu Sans Mono,
// 1901/2048 of the text size.
constexpr double kDejaVuAscent = 1901.0 / 2048;

struct PdfWord {
  int page = 0;  // from 1
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs labpdf with arguments already quoted for the shell; returns its exit status.
inline int RunLabpdf(const std::string& arguments, const std::string& errors_file = "/dev/null") {
  const char* bin = std::getenv("LABELS_BIN");
  std::string command =
      Quoted(std::string(bin ? bin : ".") + "/labpdf") + " " + arguments + " 2>" + Quoted(errors_file);
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
  std::string html = pdf + ".html";
  if (std::system(("pdftotext -bbox " + Quoted(pdf) + " " + Quoted(html)).c_str()) != 0) return {};
  std::vector<PdfWord> words;
  std::istringstream lines(ReadWhole(html));
  static const std::regex kWord(
      R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)" xMax="(-?[0-9.]+)" yMax="(-?[0-9.]+)">(.*)</word>)re");
  int page = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (line.find("<page ") != std::string::npos) ++page;
    if (!std::regex_search(line, match, kWord)) continue;
    std::string text = match[5];
    for (auto [entity, character] :
         {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}}) {
      for (size_t at; (at = text.find(entity)) != std::string::npos;)
        text.replace(at, std::string(entity).size(), character);
    }
    words.push_back({page, text, std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])});
  }
  return words;
}

inline int PdfPages(const std::string& pdf) {
  std::string info = pdf + ".info";
  if (std::system(("pdfinfo " + Quoted(pdf) + " >" + Quoted(info)).c_str()) != 0) return -1;
  std::smatch match;
  std::string text = ReadWhole(info);
  static const std::regex kPages(R"(Pages:\s+([0-9]+))");
  return std::regex_search(text, match, kPages) ? std::stoi(match[1]) : -1;
}

// The size of each page in points, as pdfinfo gives it: "612 x 792".
inline std::vector<std::string> PdfPageSizes(const std::string& pdf) {
  std::string info = pdf + ".sizes";
  if (std::system(("pdfinfo -f 1 -l 100000 " + Quoted(pdf) + " >" + Quoted(info)).c_str()) != 0) return {};
  std::vector<std::string> sizes;
  std::istringstream lines(ReadWhole(info));
  static const std::regex kSize(R"(^Page +[0-9]+ size: +(.*) pts)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, kSize)) sizes.push_back(match[1]);
  }
  return sizes;
}

}  // namespace labels::testing
