// The print jobs of this machine, found where LABELS_PRINTER sends them: the newest
// JOB-*.PRN of the spool folder, the newest JOB-*.PDF of a pdf:FOLDER, the file jobs are
// appended to, or the command they are piped into. A job's PDF is made by labpdf (which
// reads LABELS_SHEET, LABELS_SHEET_SKIP, LABELS_PAPER and LABELS_PROFILE itself, so the view
// shows labels on the configured sheet and reports on the configured paper) beside the job: JOB-....PDF
// beside JOB-....PRN, FILE.pdf beside FILE. It is opened with xdg-open when DISPLAY or
// WAYLAND_DISPLAY is set. A labpdf that has not finished in 30 s is ended and the view
// fails with that reason.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "labels/print_jobs.h"

namespace labels {

// Runs argv (argv[0] the program's file) with no terminal, in a process group of its own,
// and waits for it at most limit: then it is ended (TERM, then KILL) and errors says so.
// Returns its exit status (128 when it did not end by itself), and the first line of its
// error output in errors. A stop signal (HUP, TERM, INT) ends it too and throws Failure
// (interrupted). With output, what it writes on its standard output and error goes there,
// in the order written.
int RunWithin(const std::vector<std::string>& argv, std::chrono::milliseconds limit, std::string& errors,
              std::string* output = nullptr);

class HostPrintJobs : public PrintJobs {
 public:
  std::string LastJob() override;
  JobView ViewLastJob() override;
};

}  // namespace labels
