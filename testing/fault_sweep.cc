/*
 * Counts the file operations of one fault-free run on a fresh platform, then repeats prepare and
 * run on a new platform for each pair of operation number and failure kind. The clean platform
 * stays alive throughout, because the contents collected in its states_ are what each faulted
 * drive is compared with. The run has to make the same operations each time, since a fault is
 * addressed by its number alone.
 */
#include "testing/fault_sweep.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_name.h"

namespace labels::testing {
namespace {

// Every file under the platform's folder, by drive file name ("B:LAB.000").
std::vector<std::string> DriveFiles(TestPlatform& test) {
  std::vector<std::string> names;
  for (const auto& drive : std::filesystem::directory_iterator(test.dir.path())) {
    if (!drive.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(drive.path())) {
      names.push_back(drive.path().filename().string() + ":" + file.path().filename().string());
    }
  }
  return names;
}

bool RunCatching(TestPlatform& test, const std::function<void(TestPlatform&)>& run) {
  try {
    run(test);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

SweepResult SweepFaults(const std::function<void(TestPlatform&)>& prepare,
                        const std::function<void(TestPlatform&)>& run,
                        const std::function<void(TestPlatform&, const FaultCase&)>& check,
                        const std::vector<FailureKind>& kinds) {
  SweepResult result;
  auto clean = std::make_unique<TestPlatform>();
  prepare(*clean);
  clean->drives.record_states_ = true;
  // RecordState does nothing until record_states_ is on. The contents prepare left go in before
  // the run, so a file that a faulted run never got to still matches.
  for (const std::string& name : DriveFiles(*clean)) clean->drives.RecordState(name);
  EXPECT_TRUE(RunCatching(*clean, run)) << "the run fails without any fault";
  result.operations = clean->drives.ops_;
  std::vector<std::string> clean_log = clean->drives.log_;

  for (long op = 1; op <= result.operations; ++op) {
    for (FailureKind kind : kinds) {
      TestPlatform faulted;
      prepare(faulted);
      faulted.drives.fail_at_ = op;
      faulted.drives.fail_kind_ = kind;
      FaultCase fault{op, kind, op - 1 < static_cast<long>(clean_log.size()) ? clean_log[op - 1] : ""};
      bool completed = RunCatching(faulted, run);
      SCOPED_TRACE("fault " + std::to_string(op) + " (" + fault.what + "): " + DescriptionOf(kind));
      EXPECT_TRUE(faulted.drives.failed_) << "the operation was not reached again";
      // Catches a run that swallows the Failure: it returns normally, and completed is then true.
      EXPECT_FALSE(completed) << "the run reported success after a failed operation";
      for (const std::string& name : DriveFiles(faulted)) {
        if (!IsDriveFileName(name)) {
          ADD_FAILURE() << name << " is left on the drive";
          continue;
        }
        // A name the clean run never recorded gets an empty set here, so the count is 0 and the
        // file is reported.
        const auto& seen = clean->drives.states_[name];
        EXPECT_TRUE(seen.count(faulted.drives.ReadAll(name)) == 1)
            << name << " holds a content it never held in the clean run (" << faulted.drives.ReadAll(name).size()
            << " bytes)";
      }
      if (check) check(faulted, fault);
      ++result.faulted_runs;
    }
  }
  return result;
}

}  // namespace labels::testing
