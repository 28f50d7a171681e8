// The rules that hold between the files of the lists on a drive whatever became of a run,
// checked by the fault tests after every run that failed part way.
#pragma once

#include <string>
#include <string_view>

#include "testing/faulty_drives.h"

namespace labels::testing {

// Every counter file on drive B ("B:003") counts only records that are wholly in its label
// file ("B:LAB.003"): its highest record number is at most the file's whole records.
void ExpectCountersCountOnlyWrittenRecords(const FaultyDrives& drives);

// The key file is as it was before the run or complete: never emptied, never a part of its
// lines.
void ExpectKeyFileAsItWasOrComplete(const FaultyDrives& drives, std::string_view name, const std::string& before,
                                    const std::string& complete);

}  // namespace labels::testing
