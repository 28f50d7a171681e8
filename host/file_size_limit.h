// A file-size limit (ulimit -f, RLIMIT_FSIZE) met by a write is a failed write, not a kill:
// SIGXFSZ is ignored, so the write fails with EFBIG ("disk full") and the program takes back
// what it had started and reports it as on a full disk. Every port that writes host files
// calls this when it is made.
#pragma once

namespace labels {

void TakeFileSizeLimitAsFailure();

}  // namespace labels
