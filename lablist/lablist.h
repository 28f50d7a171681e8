// lablist: lists in and out of the suite, and found by name. A command-line program:
//
//   lablist export LIST [FILE] [--vcard] [--all]
//   lablist import FILE LIST [--vcard] [--dry-run] [--truncate]
//   lablist find TEXT [LIST...]
//   lablist check LIST [--repair]
//   lablist --help | --version | COMMAND --help
//
// Exit status: 0; 2 for a command line it cannot use; a failure's code (failure.h) with one
// line on standard error naming the file.
#pragma once

#include <string>
#include <vector>

#include "core/ports/drives.h"
#include "lablist/outside.h"

namespace labels {

// args are the command-line arguments after the program name.
int RunLablist(Drives& drives, Outside& outside, const std::vector<std::string>& args);

}  // namespace labels
