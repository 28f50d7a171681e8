// The print jobs of this machine, found where LABELS_PRINTER sends them: the newest
// JOB-*.PRN of the spool folder, the newest JOB-*.PDF of a pdf:FOLDER, the file jobs are
// appended to, or the command they are piped into. A job's PDF is made by labpdf (which
// reads LABELS_SHEET, LABELS_SHEET_SKIP, LABELS_PAPER and LABELS_PROFILE itself, so the view
// shows labels on the configured sheet and reports on the configured paper) beside the job: JOB-....PDF
// beside JOB-....PRN, FILE.pdf beside FILE. It is opened with xdg-open when DISPLAY or
// WAYLAND_DISPLAY is set.
#pragma once

#include "labels/print_jobs.h"

namespace labels {

class HostPrintJobs : public PrintJobs {
 public:
  std::string LastJob() override;
  JobView ViewLastJob() override;
};

}  // namespace labels
