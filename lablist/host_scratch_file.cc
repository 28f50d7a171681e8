#include "lablist/host_scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr off_t kBlock = 1 << 16;
// How far past the end of the scratch file the suite writes to find what stopped the
// library: enough for the parts it keeps in temporary files of its own.
constexpr int kProbeBlocks = 16;

// A file with no name in folder, for reading and writing.
int UnnamedFileIn(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  // A file system without unnamed files: a named one, unnamed at once.
  std::string path = folder + "/.~lablist-scratch.XXXXXX";
  fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

// Runs call with standard error going nowhere, and puts it back.
std::string WithoutStandardError(const std::function<std::string()>& call) {
  int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved < 0 || nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (nowhere >= 0) ::close(nowhere);
    return call();
  }
  ::close(nowhere);
  std::string result;
  try {
    result = call();
  } catch (...) {
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    throw;
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  return result;
}

// What the suite's own write past the end of the file, and its sync, meet.
FailureKind WhatStopsAWrite(int fd) {
  struct stat info {};
  off_t end = ::fstat(fd, &info) == 0 ? info.st_size : 0;
  const std::string block(static_cast<size_t>(kBlock), '\0');
  for (int written = 0; written < kProbeBlocks; ++written) {
    ssize_t got;
    do {
      got = ::pwrite(fd, block.data(), block.size(), end + written * kBlock);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return KindFromErrno(errno);
    if (static_cast<size_t>(got) < block.size()) return FailureKind::kDiskFull;
  }
  if (::fsync(fd) != 0 && errno != EINVAL) return KindFromErrno(errno);
  return FailureKind::kDeviceIo;
}

}  // namespace

std::string BytesThroughScratchFile(const std::function<std::string(const std::string& path)>& write,
                                    const std::function<bool(std::string_view bytes)>& whole) {
  const char* folder = std::getenv("TMPDIR");
  std::string where = folder && *folder ? folder : "/tmp";
  int fd = UnnamedFileIn(where);
  if (fd < 0) throw Failure(KindFromErrno(errno), where, "cannot make a scratch file");
  std::string failed = WithoutStandardError([&] { return write("/proc/self/fd/" + std::to_string(fd)); });
  std::string bytes;
  char block[kBlock];
  for (off_t at = 0; failed.empty();) {
    ssize_t got = ::pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error_number = errno;
      ::close(fd);
      throw Failure(KindFromErrno(error_number), where, std::strerror(error_number));
    }
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
    at += got;
  }
  if (!failed.empty() || !whole(bytes)) {
    FailureKind kind = WhatStopsAWrite(fd);
    ::close(fd);
    throw Failure(kind, where, "cannot write the workbook's scratch file");
  }
  ::close(fd);
  return bytes;
}

}  // namespace labels
