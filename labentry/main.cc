#include <cstdio>
#include <string_view>

#include "common/host_main.h"
#include "labentry/labentry.h"

int main(int argc, char** argv) {
  labels::ProgramInfo info{"labentry", "labentry LABEL-FILE RETURN-PROGRAM",
                           "adds, fetches, changes and deletes the records of one label file on the entry form"};
  // A wrong argument count is told before the terminal is taken over, so the line stays.
  bool option = argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version");
  if (argc != 3 && !option) {
    std::fprintf(stderr, "usage: %s\n", info.usage);
    return 2;
  }
  return labels::RunProgram(argc, argv, info, labels::RunLabentry);
}
