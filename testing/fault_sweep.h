// Runs a program once without faults, then once for every file operation it made, with that
// operation failing, for each failure kind; after each faulted run it checks that the run
// failed and that every file on the drives holds a content it held during the clean run
// (as it was, or as a completed step left it): no torn record, no counter ahead of its
// records.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/failure.h"
#include "testing/test_platform.h"

namespace labels::testing {

struct FaultCase {
  long op = 0;  // the failing operation, counted from 1
  FailureKind kind = FailureKind::kDiskFull;
  std::string what;  // the operation as logged, e.g. "write B:LAB.000 @169 169"
};

struct SweepResult {
  long operations = 0;  // operations of the clean run
  long faulted_runs = 0;
};

// prepare writes the files a run starts from and scripts the keys; run calls the entry
// function (a Failure escaping it is expected in faulted runs); check may add assertions of
// its own after each faulted run. Returns how much was swept.
SweepResult SweepFaults(const std::function<void(TestPlatform&)>& prepare,
                        const std::function<void(TestPlatform&)>& run,
                        const std::function<void(TestPlatform&, const FaultCase&)>& check = nullptr,
                        const std::vector<FailureKind>& kinds = {FailureKind::kDiskFull, FailureKind::kAccessDenied,
                                                                 FailureKind::kDeviceIo});

}  // namespace labels::testing
