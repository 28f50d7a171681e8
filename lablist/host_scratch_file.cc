#include "lablist/host_scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/ports/failure.h"

namespace labels {

std::string BytesThroughScratchFile(const std::function<std::string(const std::string& path)>& write) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/lablist-XXXXXX.xlsx";
  int fd = ::mkstemps(path.data(), 5);
  if (fd < 0) throw Failure(KindFromErrno(errno), path, std::strerror(errno));
  ::close(fd);
  std::string failed = write(path);
  std::string bytes;
  int error_number = 0;
  if (failed.empty()) {
    int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char block[1 << 16];
    ssize_t got = 0;
    while (in >= 0 && (got = ::read(in, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(got));
    if (in < 0 || got < 0) error_number = errno;
    if (in >= 0) ::close(in);
  }
  ::unlink(path.c_str());
  if (!failed.empty()) throw Failure(FailureKind::kDeviceIo, path, failed);
  if (error_number) throw Failure(KindFromErrno(error_number), path, std::strerror(error_number));
  return bytes;
}

}  // namespace labels
