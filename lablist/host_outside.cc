#include "lablist/host_outside.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/ports/failure.h"
#include "host/host_streams.h"
#include "host/output_file.h"
#include "lablist/host_scratch_file.h"

namespace labels {
namespace {

[[noreturn]] void ThrowErrno(const std::string& path, int error_number) {
  throw Failure(KindFromErrno(error_number), path, std::strerror(error_number));
}

}  // namespace

std::string HostOutside::ReadFile(const std::string& path) {
  int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(path, errno);
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
  char block[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error_number = errno;
      if (fd != STDIN_FILENO) ::close(fd);
      ThrowErrno(path, error_number);
    }
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  if (fd != STDIN_FILENO) ::close(fd);
  return bytes;
}

void HostOutside::WriteFile(const std::string& path, std::string_view bytes) {
  if (path == "-") {
    HostStreams().Print(bytes);
    return;
  }
  OutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

void HostOutside::Print(std::string_view text) { HostStreams().Print(text); }

void HostOutside::Complain(std::string_view text) { HostStreams().Complain(text); }

Converted HostOutside::ConvertToUtf8(std::string_view bytes, const std::string& encoding) {
  Converted converted;
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    converted.known = false;
    return converted;
  }
  std::string in(bytes);
  char* in_at = in.data();
  size_t in_left = in.size();
  char block[1 << 16];
  for (;;) {
    char* out_at = block;
    size_t out_left = sizeof block;
    size_t result = iconv(cd, in_left ? &in_at : nullptr, &in_left, &out_at, &out_left);
    int error_number = errno;
    converted.text.append(block, static_cast<size_t>(out_at - block));
    if (result != static_cast<size_t>(-1) && in_left == 0) {
      out_at = block;
      out_left = sizeof block;
      iconv(cd, nullptr, nullptr, &out_at, &out_left);  // the shift state's end
      converted.text.append(block, static_cast<size_t>(out_at - block));
      break;
    }
    if (result == static_cast<size_t>(-1) && error_number != E2BIG) {
      converted.bad_at = static_cast<size_t>(in_at - in.data());
      break;
    }
  }
  iconv_close(cd);
  return converted;
}

std::string HostOutside::ThroughScratchFile(const std::function<std::string(const std::string& path)>& write) {
  return BytesThroughScratchFile(write);
}

}  // namespace labels
