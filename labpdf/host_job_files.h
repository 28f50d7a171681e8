// The real job files: host files through POSIX calls, and the two file descriptors labpdf
// was given for standard input and output (which stay open). An output is written as
// host/output_file.h tells, never over a file read as a job (the job itself, --from).
#pragma once

#include <vector>

#include "host/output_file.h"
#include "labpdf/job_files.h"

namespace labels {

class HostJobFiles : public JobFiles {
 public:
  HostJobFiles(int input_fd, int output_fd);

  std::unique_ptr<JobInput> OpenJob(const std::optional<std::string>& path) override;
  std::unique_ptr<PdfSink> CreateOutput(const std::string& path) override;
  std::unique_ptr<PdfSink> StandardOutput() override;
  std::optional<std::string> ReadSmallFile(const std::string& path, size_t most) override;
  bool RemoveOutput(const std::string& path) override;
  std::vector<std::string> TemplateFiles() override;
  std::optional<std::string> ReadTemplateFile(const std::string& path) override;

 private:
  int input_fd_;
  int output_fd_;
  std::vector<FileIdentity> inputs_;  // the plain files read (the job, --from), which no output replaces
};

}  // namespace labels
