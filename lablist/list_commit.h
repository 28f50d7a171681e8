// Adding records to a list so that every program, at every instant, sees the list as it
// was or with every new record, never a part of them and never a torn one: the list and its
// new records are written to a temporary file beside it (OpenMode::kReplace), forced to the
// disk and renamed over the list, the one moment the records appear; the folder is forced to
// the disk, and only then is the counter written. A failure or a kill before the rename
// leaves the list and its counter as they were; one after it leaves the whole records
// beside a counter that counts too few, which the readers give way to (list_extent.h) and
// labentry's start mends. The list stays locked from its opening to the counter's write.
// A list that does not exist yet is put in place only under a name no other file took
// meanwhile (OpenMode::kCreateNew): of two programs creating it, the later fails "in use".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/drives.h"
#include "lablist/list_names.h"

namespace labels {

// The list as it stands before records are added.
struct ListToAppend {
  std::unique_ptr<File> file;  // open and locked, when the list exists and is not in use
  bool exists = false;
  bool in_use = false;
  uint64_t size = 0;
  std::optional<std::string> counter_bytes;
};

// Opens and locks the list. A lock taken on a file that the list's name no longer leads to
// (another program renamed a new list over it meanwhile) is given up and the list opened
// again, so the records are never added to a copy of a list that was replaced.
ListToAppend OpenListToAppend(Drives& drives, const ListNames& names);

// Puts the list in place with records after its present ones, then writes the counter
// (next record number next). Throws Failure; "label file in use" when a new list's name was
// taken meanwhile.
void AppendToList(Drives& drives, const ListNames& names, ListToAppend& list, std::string_view records, int16_t next);

}  // namespace labels
