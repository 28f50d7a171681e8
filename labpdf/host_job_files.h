// The real job files: host files through POSIX calls, and the two file descriptors labpdf
// was given for standard input and output (which stay open).
#pragma once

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
};

}  // namespace labels
