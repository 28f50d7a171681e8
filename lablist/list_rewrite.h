// Changing a list's records without adding any (standardize --apply, duplicates --delete):
// the list is opened and locked as an import opens it (list_commit.h), read whole, copied
// to its backup (list_backup.h), and its new bytes are written beside it and put in place
// whole, locked before they take the list's name. The counter stays as it is: the records
// are as many as before.
#pragma once

#include <string>

#include "core/ports/drives.h"
#include "lablist/list_commit.h"
#include "lablist/list_names.h"

namespace labels {

struct ListToRewrite {
  ListToAppend list;
  std::string bytes;  // the list as read
};

// Throws "file not found" for a missing list, "label file in use" when labentry holds it.
ListToRewrite OpenListToRewrite(Drives& drives, const ListNames& names);

// Backs the list up, then puts bytes in its place; returns the backup's line.
std::string RewriteList(Drives& drives, const ListNames& names, ListToRewrite& list, std::string_view bytes);

}  // namespace labels
