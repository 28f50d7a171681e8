// lablist import FILE LIST: reads CSV (csv_layouts.h) or vCard (vcard_reader.h), see
// import_reading.h, and appends the records to LIST as labentry would have stored them
// typed (list_entry.h), after the list's last record, then writes the counter. All or
// nothing: every problem of the file and of the list is listed, and with any of them not one
// byte of the list or its counter changes; what the data allows is read leniently, each
// change said in a note (FILE:LINE: note: ...) and counted in the summary. A list that does
// not exist yet is created, empty, as labnew would.
//
// The list is locked as labentry locks it for the whole import, so neither runs while the
// other writes. Its counter must fit its file (lablist check --repair mends one that does
// not). The records are put in place as list_commit.h tells: whole or not at all, for every
// program at every instant.
#pragma once

#include <optional>
#include <string>

#include "core/ports/drives.h"
#include "lablist/card_layout.h"
#include "lablist/office_columns.h"
#include "lablist/outside.h"

namespace labels {

struct ImportOptions {
  std::string file;
  std::string list;
  bool vcard = false;            // also when the file's name or its first line says so
  bool dry_run = false;          // reports what would be added and writes nothing
  bool strict = false;           // every lenient reading (a note) is a problem instead
  bool drop_unknown = false;     // a character with no code page 437 form is left out, with a note
  bool skip_incomplete = false;  // a contact with no address is left out, with a note
  bool skip_duplicates = false;  // a contact already in the list (or earlier in the file) is left out
  AddressChoice address = AddressChoice::kHome;
  std::string encoding = {};                 // the file's encoding, when it cannot be found from its bytes
  std::string worksheet = {};                // the worksheet of a spreadsheet, when not the first
  std::optional<ColumnChoice> columns = {};  // the columns to read (--columns)
};

// Returns the exit status: 0, the code of "label file in use" or of "import refused".
int ImportList(Drives& drives, Outside& outside, const ImportOptions& options);

}  // namespace labels
