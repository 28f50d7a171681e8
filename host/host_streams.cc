/*
 * Writes text to a descriptor until all of it is out or a write fails; Print passes that Failure
 * on, while Complain drops it.
 */
#include "host/host_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace labels {

void WriteAllTo(int fd, const std::string& subject, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    // A signal came before any byte was taken, so the same bytes are tried again.
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EPIPE) throw Failure(FailureKind::kDeviceIo, subject, kReaderGone);
    if (put < 0) {
      FailureKind kind =
          KindFromErrno(errno) == FailureKind::kDiskFull ? FailureKind::kDiskFull : FailureKind::kDeviceIo;
      throw Failure(kind, subject, std::strerror(errno));
    }
    // A write may take only part: 4 of 10 bytes leaves 6 for the next round.
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

void HostStreams::Print(std::string_view text) { WriteAllTo(STDOUT_FILENO, "standard output", text); }

void HostStreams::Complain(std::string_view text) {
  try {
    WriteAllTo(STDERR_FILENO, "standard error", text);
  } catch (const Failure&) {
  }
}

}  // namespace labels
