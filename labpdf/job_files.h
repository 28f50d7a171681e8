// The job files port: where labpdf reads its print job and writes its PDF, so that the
// conversion touches no file itself. The real side is HostJobFiles (host_job_files.h), on
// host files, standard input and standard output. Every failing call throws Failure naming
// the job or the output.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

class JobInput {
 public:
  virtual ~JobInput() = default;
  // The next piece of the job; empty at its end. Fails with "cannot read the job".
  virtual std::string_view Next() = 0;
  // Reads the job again from its first byte. Standard input is kept in a temporary file as
  // it is read, for this. Fails with "cannot read the job".
  virtual void Rewind() = 0;
  // The job's name in failures: its path, or "standard input".
  virtual const std::string& subject() const = 0;
};

class PdfSink {
 public:
  virtual ~PdfSink() = default;
  // Writes all of bytes; fails with "cannot write".
  virtual void Write(std::string_view bytes) = 0;
  // Makes the output whole. A file lies beside its place under a temporary name until this
  // puts it there, and is removed if this never comes; fails with "cannot write".
  virtual void Commit() = 0;
};

class JobFiles {
 public:
  virtual ~JobFiles() = default;
  // The job at path; standard input when there is none or it is "-". Fails with "cannot
  // open the job".
  virtual std::unique_ptr<JobInput> OpenJob(const std::optional<std::string>& path) = 0;
  // A new PDF file at path; fails with "cannot create".
  virtual std::unique_ptr<PdfSink> CreateOutput(const std::string& path) = 0;
  virtual std::unique_ptr<PdfSink> StandardOutput() = 0;
  // The text of a small file (a return address): the plain file at path, or standard input
  // ("-") when it is a pipe or a plain file, read no further than most bytes; nothing when
  // it holds more. A device, a FIFO or a folder is refused before a byte is read. Fails with
  // "not a plain file", or as the file cannot be opened or read.
  virtual std::optional<std::string> ReadSmallFile(const std::string& path, size_t most) = 0;
  // Removes the plain file at path that an earlier run wrote; false when there is none.
  virtual bool RemoveOutput(const std::string& path) = 0;

  // The gLabels template files (*-templates.xml) of the folder LABELS_TEMPLATES, or else of
  // the gLabels folders under /usr/share, folder by folder and in name order; and the text
  // of one of them, nothing when it cannot be read. Neither fails.
  virtual std::vector<std::string> TemplateFiles() = 0;
  virtual std::optional<std::string> ReadTemplateFile(const std::string& path) = 0;
};

}  // namespace labels
