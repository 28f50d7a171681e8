// Test support: print jobs kept in memory, with a log of the views asked for.
#pragma once

#include "labels/print_jobs.h"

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

}  // namespace labels::testing
