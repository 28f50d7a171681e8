// lablist import FILE LIST: reads CSV (csv_layouts.h) or vCard (vcard_reader.h) and appends
// the records to LIST as labentry would have stored them typed (list_entry.h), after the
// list's last record, then writes the counter. All or nothing: every problem of the file
// and of the list is listed, and with any of them not one byte of the list or its counter
// changes. A list that does not exist yet is created, empty, as labnew would.
//
// The list is locked as labentry locks it for the whole import, so neither runs while the
// other writes. Its counter must fit its file (lablist check --repair mends one that does
// not). The records are put in place as list_commit.h tells: whole or not at all, for every
// program at every instant.
#pragma once

#include <string>

#include "core/drives.h"
#include "lablist/outside.h"

namespace labels {

struct ImportOptions {
  std::string file;
  std::string list;
  bool vcard = false;     // also when the file's name or its first line says so
  bool dry_run = false;   // reports what would be added and writes nothing
  bool truncate = false;  // cuts values too long for their field, and says which
};

// Returns the exit status: 0, the code of "label file in use" or of "import refused".
int ImportList(Drives& drives, Outside& outside, const ImportOptions& options);

}  // namespace labels
