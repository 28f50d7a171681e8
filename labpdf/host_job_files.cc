/*
 * Reads jobs, small files and template files through POSIX calls, and writes the PDF to standard
 * output or to a named file. Opening a job or reading a small file records in inputs_ which plain
 * file it was, and CreateOutput passes that list on, so the inputs have to be opened before the
 * output is created. Standard input is copied to a temporary file while it is first read, which
 * lets Rewind work on a pipe. Job and output errors are thrown as Failure, while a template file
 * that cannot be read gives nullopt.
 */
#include "labpdf/host_job_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/ports/failure.h"
#include "host/bounded_read.h"
#include "host/file_size_limit.h"
#include "host/output_file.h"
#include "host/settings_file.h"

namespace labels {
namespace {

// Also the size of the buffer in each FdJobInput, and so the longest piece Next returns.
constexpr size_t kReadSize = 1 << 16;

// Writes all of bytes to fd; a write that takes nothing is a device failure.
void WriteAll(int fd, const std::string& subject, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only a part: when it takes 65,536 of 100,000 bytes, the loop goes on with the
    // other 34,464.
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      throw Failure(written < 0 ? KindFromErrno(errno) : FailureKind::kDeviceIo, subject, "cannot write");
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// A job read piece by piece from a descriptor. owned_ decides two things: whether the destructor
// closes fd_, and whether Rewind can seek in fd_ itself or has to turn to the spool.
class FdJobInput : public JobInput {
 public:
  FdJobInput(int fd, bool owned, std::string subject) : subject_(std::move(subject)), fd_(fd), owned_(owned) {}
  ~FdJobInput() override {
    if (owned_) close(fd_);
    if (spool_ >= 0) close(spool_);
  }
  FdJobInput(const FdJobInput&) = delete;
  FdJobInput& operator=(const FdJobInput&) = delete;

  // The piece returned lies in buffer_ and lasts only until the next call. An empty piece is the
  // end of the job.
  std::string_view Next() override {
    ssize_t got;
    do {
      got = read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    // A folder can be opened for reading, and only read then fails, with EISDIR.
    if (got < 0)
      throw Failure(errno == EISDIR ? FailureKind::kDeviceIo : KindFromErrno(errno), subject_, "cannot read the job");
    std::string_view piece(buffer_, static_cast<size_t>(got));
    // Only the first reading of standard input is copied. The empty piece at the end goes to Spool
    // too, so even an empty job has a spool for Rewind to seek in.
    if (!owned_ && !rewound_ && !spool_failure_) Spool(piece);
    return piece;
  }
  // On standard input only the pieces Next has already returned can be read again, so the job is
  // to be read to its end first. Before any call of Next there is no spool, and the seek fails.
  void Rewind() override {
    if (spool_failure_) throw *spool_failure_;
    if (owned_ ? lseek(fd_, 0, SEEK_SET) != 0 : lseek(spool_, 0, SEEK_SET) != 0) Fail();
    if (!owned_) {
      // Standard input is done with; the spool is read in its place from now on.
      fd_ = spool_;
      // The descriptor now belongs to fd_; left here as well, it would be closed twice.
      spool_ = -1;
      owned_ = true;
    }
    rewound_ = true;
  }
  const std::string& subject() const override { return subject_; }

 private:
  [[noreturn]] void Fail() { throw Failure(KindFromErrno(errno), subject_, "cannot read the job"); }
  // Keeps what standard input gave in an unnamed temporary file, so the job can be read again.
  // A job read once never needs it: a failure here is kept for Rewind.
  void Spool(std::string_view piece) {
    try {
      if (spool_ < 0) {
        const char* folder = std::getenv("TMPDIR");
        std::string where = folder && *folder ? folder : "/tmp";
        // A file with no name, which goes with the process however that ends.
        spool_ = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        // These errors come where the kernel or the file system does not know O_TMPFILE. A named
        // file, unlinked as soon as it is open, then does the same: its space is freed when the
        // descriptor closes.
        if (spool_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
          std::string name = where + "/.~labpdf-job.XXXXXX";
          // mkostemp writes the name it chose over the X's, so unlink below gets the real one.
          spool_ = mkostemp(name.data(), O_CLOEXEC);
          if (spool_ >= 0) unlink(name.c_str());
        }
        if (spool_ < 0) throw Failure(KindFromErrno(errno), where, "cannot create");
      }
      WriteAll(spool_, subject_, piece);
    } catch (const Failure& failure) {
      // Keeps the kind of the error but names the job. Once this is set Next stops spooling, and
      // the first reading goes on undisturbed.
      spool_failure_ = Failure(failure.kind(), subject_, "cannot keep the job for a second reading");
      if (spool_ >= 0) close(spool_);
      spool_ = -1;
    }
  }

  std::string subject_;
  int fd_;
  bool owned_;
  int spool_ = -1;
  bool rewound_ = false;
  std::optional<Failure> spool_failure_;
  char buffer_[kReadSize];
};

// Bytes leave with each Write, so Commit has nothing left to do, and the descriptor is not closed.
class StandardOutputSink : public PdfSink {
 public:
  explicit StandardOutputSink(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override { WriteAll(fd_, "standard output", bytes); }
  void Commit() override {}

 private:
  int fd_;
};

// The file named by -o, written as output_file.h tells: whole, or directly when it is a
// device or FIFO.
class FileSink : public PdfSink {
 public:
  FileSink(std::string path, const std::vector<FileIdentity>& inputs) : file_(std::move(path), inputs) {}
  void Write(std::string_view bytes) override { file_.Write(bytes); }
  void Commit() override { file_.Commit(); }

 private:
  OutputFile file_;
};

}  // namespace

HostJobFiles::HostJobFiles(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
  TakeFileSizeLimitAsFailure();
}

std::unique_ptr<JobInput> HostJobFiles::OpenJob(const std::optional<std::string>& path) {
  if (!path || *path == "-") {
    // Standard input may be redirected from a file, which an output must not replace either.
    for (const FileIdentity& input : PlainFileAt(input_fd_)) inputs_.push_back(input);
    return std::make_unique<FdJobInput>(input_fd_, false, "standard input");
  }
  int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure(KindFromErrno(errno), *path, "cannot open the job");
  for (const FileIdentity& input : PlainFileAt(fd)) inputs_.push_back(input);
  return std::make_unique<FdJobInput>(fd, true, *path);
}

std::unique_ptr<PdfSink> HostJobFiles::CreateOutput(const std::string& path) {
  return std::make_unique<FileSink>(path, inputs_);
}

// Gives nullopt when the file is longer than most. The file is recorded as an input even then.
std::optional<std::string> HostJobFiles::ReadSmallFile(const std::string& path, size_t most) {
  BoundedRead read = ReadBounded(path, most, FifoRule::kRefused, input_fd_);
  struct stat info {};
  if (path == "-") {
    for (const FileIdentity& input : PlainFileAt(input_fd_)) inputs_.push_back(input);
  } else if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    inputs_.push_back(FileIdentity{info.st_dev, info.st_ino});
  }
  if (read.longer) return std::nullopt;
  return std::move(read.bytes);
}

bool HostJobFiles::RemoveOutput(const std::string& path) {
  struct stat info {};
  // lstat looks at the name itself, so a symbolic link is not a regular file here and stays, as
  // does a device such as /dev/null.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0;
}

std::unique_ptr<PdfSink> HostJobFiles::StandardOutput() { return std::make_unique<StandardOutputSink>(output_fd_); }

std::vector<std::string> HostJobFiles::TemplateFiles() {
  std::vector<std::string> folders = {"/usr/share/glabels/templates", "/usr/share/glabels-qt/templates",
                                      "/usr/share/libglabels-3.0/templates"};
  // A folder set by LABELS_TEMPLATES replaces all the standard ones.
  if (std::string folder = Setting("LABELS_TEMPLATES"); !folder.empty()) folders = {folder};
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    std::error_code error;
    std::vector<std::string> found;
    // A folder that is missing sets error and gives an empty loop, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      std::string name = entry.path().filename().string();
      // The suffix has 14 characters, so a file named just "-templates.xml" is passed over.
      if (name.size() > 14 && name.ends_with("-templates.xml")) found.push_back(entry.path().string());
    }
    // A directory is listed in no fixed order. Sorting makes the result repeatable, which matters
    // because AvailableTemplates keeps the first of two templates with the same name.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

// Template files are opened as drive files are: plain files only (no link, no folder, and
// no FIFO, whose open or read would wait for ever), and of a size a template database has.
std::optional<std::string> HostJobFiles::ReadTemplateFile(const std::string& path) {
  constexpr off_t kMostBytes = 16 << 20;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Asked of the open descriptor, so the file checked is the one read, even if the path is changed
  // meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMostBytes) {
    close(fd);
    return std::nullopt;
  }
  std::string text;
  char block[1 << 16];
  for (;;) {
    ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    // The size is checked again here because the file may grow after fstat. Exactly 16 MiB still
    // passes; one byte more gives nullopt.
    if (got <= 0 || text.size() + static_cast<size_t>(got) > static_cast<size_t>(kMostBytes)) {
      close(fd);
      if (got == 0) return text;
      return std::nullopt;
    }
    text.append(block, static_cast<size_t>(got));
  }
}

}  // namespace labels
