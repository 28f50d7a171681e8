// lablist duplicates LIST [--households] [--delete [--keep last]] [--quiet]: the active
// records that are likely the same person at the same address (or, with households, every
// person at one address), grouped as core/postal/mailing_groups.h groups them.
//
// Output: one block per group, the blocks separated by an empty line, one line per record:
//
//   00012  SMITH, JOHN  123 N MAIN ST  SPRINGFIELD, IL  62704
//
// (record number, name, address 1, city state, zip, separated by two blanks). Delete marks
// every record of a group but the first (or, with keep last, but the newest: the highest
// record number; with keep records, but those named) deleted, after a backup (list_backup.h), under the lock labentry
// takes, the list replaced whole. Returns 0 when no group was found, 1 when some were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ports/drives.h"
#include "lablist/outside.h"

namespace labels {

struct DuplicatesOptions {
  std::string list;
  bool households = false;
  bool remove = false;     // --delete
  bool keep_last = false;  // --keep last
  bool quiet = false;
  // --keep-records: the records to keep; a group that holds none of them keeps its first
  std::vector<int64_t> keep_records = {};
};

int FindDuplicates(Drives& drives, Outside& outside, const DuplicatesOptions& options);

}  // namespace labels
