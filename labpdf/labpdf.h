// labpdf: a print job of the suite (or any ESC/P stream) as a PDF, as PNG images, or on
// sheets of labels.
//
//   labpdf [JOB] [-o OUT] [--sheet NAME [--skip N]]
//   labpdf --list-sheets | --help | --version
//
// JOB is a file, or standard input when it is missing or "-"; the PDF goes to OUT, or to
// standard output. An OUT ending in ".png" gives one PNG image per page (NAME-1.png, ...).
// With --sheet a labprint job is placed on sheets of labels (any other job is drawn on forms
// as without it). A failure prints one line on standard error and gives its code as the exit
// status: 53 no such job, 70 not allowed to read it or to write OUT, 62 an empty job, 57 a
// job or output that cannot be read or written; a bad command line gives 2.
#pragma once

#include <string>
#include <vector>

#include "core/ports/drives.h"
#include "core/ports/streams.h"
#include "labpdf/job_files.h"
#include "labpdf/settings.h"

namespace labels {

// The job is read and the PDF written through files; the paper, sheet and printer settings
// come from settings; the sheet list, help and messages go to streams.
// The list of --households is read through drives.
int RunLabpdf(const std::vector<std::string>& args, JobFiles& files, Settings& settings, Streams& streams,
              Drives& drives);

}  // namespace labels
