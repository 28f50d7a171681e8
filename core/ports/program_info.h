// What a program says about itself on its command line: its name, usage line, summary and
// the operands it takes. Each program's header defines its own; its main.cc hands it to
// RunProgram (host/host_main.h).
#pragma once

#include <cstddef>

namespace labels {

struct ProgramInfo {
  const char* name;              // "labsort"
  const char* usage;             // "labsort" or "labentry LABEL-FILE RETURN-PROGRAM"
  const char* summary;           // one line on what the program does
  size_t operands = 0;           // the arguments it takes besides the options
  size_t optional_operands = 0;  // and those it may take after them
  bool menu = false;             // the menu itself, whose failures end the suite rather than start it again
};

}  // namespace labels
