// lablist check LIST [--repair]: what is wrong with a list, and what can safely be mended.
//
// Faults: a counter that does not fit the file's whole records (ahead: records are missing;
// behind: records beyond it, as a killed run leaves them), a torn last record (bytes after
// the last whole record), control bytes in a field (no key types them). Warnings, of active
// records (faults with --strict): no name, no address line, a zip of an address in a US
// state that is not five digits, a five-digit zip whose city state ends in no two-letter
// state, a zip whose first three digits belong to another state (lablist/zip3_states.h), an
// address abroad whose lines hold no postcode of its country where the country's format puts
// one (postal_parts.h's ReadRecordAbroad), a zip that is not five digits where the city state
// names no state. Notes: text fields that end in blanks without their end marker, status
// bytes other than " " and "D", the deleted count, the active records that lablist
// duplicates calls the same person at the same address (its own comparison,
// core/postal/mailing_groups.h).
//
// Repair mends only the counter (set to follow the last whole record, as labentry's next Add
// would) and a torn tail (cut off), after copying the list to B:LABnnn.BAK and its counter
// to B:nnn.BAK, under the lock labentry takes.
#pragma once

#include <string>

#include "core/ports/drives.h"
#include "lablist/outside.h"

namespace labels {

struct CheckOptions {
  std::string list;
  bool repair = false;
  bool strict = false;  // a warning counts as a fault
};

// Prints the findings; returns 0 when no fault is left (and, when strict, no warning), else
// the code of "list has faults".
int CheckList(Drives& drives, Outside& outside, const CheckOptions& options);

}  // namespace labels
