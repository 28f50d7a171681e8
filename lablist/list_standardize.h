// lablist standardize LIST [--apply]: the Publication 28 forms of each active record's
// address lines and city line (core/postal/address_standard.h), shown where they differ from what
// the record holds; with apply, written into the list where they fit their field and are
// their own standard form (so a second run finds nothing to change), after a
// backup (list_backup.h), under the lock labentry takes, the list replaced whole. An
// address abroad, whose city line is its country (address_standard.h's HasCountryLine), is
// left as it is written.
#pragma once

#include <string>

#include "core/ports/drives.h"
#include "lablist/outside.h"

namespace labels {

struct StandardizeOptions {
  std::string list;
  bool apply = false;
};

int StandardizeList(Drives& drives, Outside& outside, const StandardizeOptions& options);

}  // namespace labels
