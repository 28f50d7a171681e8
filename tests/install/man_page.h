// The manual pages of doc/man, and what a page and a program's --help say about the
// program's command line, so that the two can be compared for every program without
// knowing it. Both sides follow one rule:
//
// --help lists its options under a line "Options:", one option a line, indented, that
//   begins with the option's names joined by ", " and ends with two blanks and the text:
//       Options:
//         -h, --help          show this text
//         -o, --output FILE   write the pages to FILE
//   and its settings under a line "Settings (environment):", one a line, indented by two
//   blanks, that begins with the variable's name (a line indented further goes on with the
//   text). A list ends at an empty line.
//
// The page (mdoc) lists the options in ".Sh OPTIONS", in a ".Bl -tag" list of one ".It" per
// option that names each of its names with Fl:
//       .It Fl h , Fl \-help
//       .It Fl o Ar file , Fl \-output Ar file
//   and the settings in ".Sh ENVIRONMENT", one ".It Ev NAME" each. The page may tell more
//   variables there (TERM, HOME); only the suite's own, LABELS_*, are compared.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace labels::install {

struct ManPage {
  std::string path;  // doc/man/labsort.1
  std::string name;  // labsort
  int section = 0;   // 1
};

// The pages in doc/man, sorted by file name.
std::vector<ManPage> SourcePages();

std::string ReadText(const std::string& path);

struct CommandLineInterface {
  std::set<std::string> options;   // "-h", "--help", ...
  std::set<std::string> settings;  // "LABELS_HOME", ...
};

CommandLineInterface InterfaceOfHelp(const std::string& help);
CommandLineInterface InterfaceOfPage(const std::string& mdoc);

}  // namespace labels::install
