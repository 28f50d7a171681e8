// Test support: print jobs kept in memory, with a log of the views asked for.
#pragma once

#include "labels/labels_menu.h"
#include "labels/print_jobs.h"
#include "testing/test_platform.h"

namespace labels::testing {

struct FakePrintJobs : PrintJobs {
  std::string LastJob() override { return last_job_; }
  JobView ViewLastJob() override {
    ++views_;
    return view_;
  }

  std::string last_job_;
  JobView view_;
  int views_ = 0;
};

// The menu run on the fakes, with no print job yet.
inline int RunMenu(TestPlatform& t) {
  FakePrintJobs jobs;
  return RunLabels(t.platform, jobs, {});
}

}  // namespace labels::testing
