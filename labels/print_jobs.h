// The menu's view of the print jobs: where the last one went, and a look at it as a PDF.
// Abstract so the menu can be tested without files or a desktop; the real implementation is
// HostPrintJobs (host_print_jobs.h), and tests use a fake that records the calls.
#pragma once

#include <string>

namespace labels {

struct JobView {
  enum class Outcome {
    kNoJob,   // nothing printed yet
    kNoFile,  // the jobs go to a command or a CUPS queue, so there is no file to show
    kOpened,  // the PDF was handed to the desktop to show
    kShown,   // no desktop: the PDF's path is for the screen
    kFailed,  // the PDF could not be made; what says why
  };
  Outcome outcome = Outcome::kNoJob;
  std::string what;  // the PDF's path, the command, or why it failed
};

class PrintJobs {
 public:
  virtual ~PrintJobs() = default;
  // The file of the last job; empty when there has been none, and when the jobs go to a
  // command or a CUPS queue, which keep no file of them.
  virtual std::string LastJob() = 0;
  // Makes the PDF of the last job next to it (a PDF printer's job is one already) and opens
  // it when a desktop is there.
  virtual JobView ViewLastJob() = 0;
};

}  // namespace labels
