#include "host/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/ports/failure.h"

namespace labels {
namespace {

[[noreturn]] void Fail(const std::string& path, int error_number) {
  throw Failure(KindFromErrno(error_number), path, std::strerror(error_number));
}

struct Descriptor {
  int fd;
  bool owned;
  ~Descriptor() {
    if (owned) ::close(fd);
  }
};

// Nothing when there is no file at path and missing is allowed.
std::optional<BoundedRead> Read(const std::string& path, size_t most, FifoRule fifo, bool missing_allowed,
                                int input_fd) {
  bool standard_input = path == "-";
  // Opening a refused FIFO must not wait for a writer that may never come; an allowed one
  // waits as a FIFO's reader does.
  int flags = O_RDONLY | O_CLOEXEC | (fifo == FifoRule::kRefused ? O_NONBLOCK : 0);
  Descriptor file{standard_input ? input_fd : ::open(path.c_str(), flags), !standard_input};
  if (file.fd < 0 && errno == ENOENT && missing_allowed) return std::nullopt;
  if (file.fd < 0) Fail(path, errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) Fail(path, errno);
  bool pipe = S_ISFIFO(info.st_mode) && (standard_input || fifo == FifoRule::kAllowed);
  if (!S_ISREG(info.st_mode) && !pipe)
    throw Failure(FailureKind::kBadFileName, standard_input ? "standard input" : path, "not a plain file");
  BoundedRead read;
  // The room of the whole bound at once: memory is taken only as bytes come, and no growing
  // copies what came before (a pipe's 256 MiB would otherwise cost twice that).
  read.bytes.reserve(S_ISREG(info.st_mode) ? std::min(static_cast<size_t>(info.st_size), most) + 1 : most + 1);
  char block[1 << 16];
  for (;;) {
    size_t room = std::min(sizeof block, most + 1 - read.bytes.size());
    ssize_t got = ::read(file.fd, block, room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(path, errno);
    if (got == 0) break;
    read.bytes.append(block, static_cast<size_t>(got));
    if (read.bytes.size() > most) {
      read.bytes.resize(most);
      read.longer = true;
      break;
    }
  }
  return read;
}

}  // namespace

BoundedRead ReadBounded(const std::string& path, size_t most, FifoRule fifo, int input_fd) {
  return *Read(path, most, fifo, false, input_fd);
}

std::optional<BoundedRead> ReadBoundedIfExists(const std::string& path, size_t most) {
  return Read(path, most, FifoRule::kRefused, true, STDIN_FILENO);
}

}  // namespace labels
