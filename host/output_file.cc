#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "core/ports/failure.h"
#include "host/stale_temporaries.h"

namespace labels {
namespace {

constexpr int kMostLinks = 40;

// The temporary a stop signal removes: one at a time per process, written before the
// handler can see it.
char g_temporary[PATH_MAX];

void RemoveTemporaryAndEnd(int signal_number) {
  if (g_temporary[0] != '\0') ::unlink(g_temporary);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void RemoveTemporaryAtStopSignals(const std::string& temporary) {
  if (temporary.size() >= sizeof g_temporary) return;
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction now {};
    if (::sigaction(signal_number, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

void ForgetTemporary() { g_temporary[0] = '\0'; }

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What path names once its symbolic links are followed (a link to a missing file names it).
std::string FollowLinks(const std::string& path) {
  std::string target = path;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    char named[PATH_MAX];
    ssize_t length = ::readlink(target.c_str(), named, sizeof named - 1);
    if (length < 0) return target;
    std::string next(named, static_cast<size_t>(length));
    target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
  }
  return target;
}

[[noreturn]] void Fail(int error_number, const std::string& path, const char* what) {
  throw Failure(KindFromErrno(error_number), path, what);
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(FollowLinks(path_)) {
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    do {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) Fail(errno, path_, "cannot create");
    return;
  }
  const std::string prefix = BaseOf(target_) + ".part-";
  RemoveStaleTemporaries(FolderOf(target_), prefix);
  temporary_ = FolderOf(target_) + "/" + prefix + std::to_string(::getpid());
  RemoveTemporaryAtStopSignals(temporary_);
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int error_number = errno;
    ForgetTemporary();
    Fail(error_number, path_, "cannot create");
  }
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    ForgetTemporary();
  }
}

void OutputFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail(written < 0 ? errno : EIO, path_, "cannot write");
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void OutputFile::Commit() {
  int fd = fd_;
  fd_ = -1;
  if (temporary_.empty()) {
    if (::close(fd) != 0 && errno != EINTR) Fail(errno, path_, "cannot write");
    return;
  }
  bool whole = ::fsync(fd) == 0 || errno == EINVAL;
  int error_number = errno;
  whole = ::close(fd) == 0 && whole;
  if (whole && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    whole = false;
    error_number = errno;
  }
  if (!whole) {
    ::unlink(temporary_.c_str());
    ForgetTemporary();
    Fail(error_number, path_, "cannot write");
  }
  ForgetTemporary();
  int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace labels
