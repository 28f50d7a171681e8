#include <malloc.h>
#include <unistd.h>

#include "host/host_drives.h"
#include "host/host_streams.h"
#include "labpdf/host_job_files.h"
#include "labpdf/host_settings.h"
#include "labpdf/labpdf.h"

int main(int argc, char** argv) {
  // Each page's compressed stream takes and gives back a few hundred kilobytes: kept, they are
  // not returned to the system and faulted in again page after page.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  labels::HostJobFiles files(STDIN_FILENO, STDOUT_FILENO);
  labels::HostStreams streams;
  labels::HostSettings settings;
  labels::HostDrives drives;
  return labels::RunLabpdf(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), files, settings, streams,
                           drives);
}
