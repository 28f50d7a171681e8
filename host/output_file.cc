#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "core/files/file_name.h"
#include "core/ports/failure.h"
#include "host/host_folders.h"
#include "host/host_settings.h"
#include "host/temporary_file.h"

namespace labels {
namespace {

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

[[noreturn]] void Fail(int error_number, const std::string& path, const char* what) {
  throw Failure(KindFromErrno(error_number), path, what);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The drive file that target is ("B:003"), or empty: a name a drive lists, in a drive's
// folder (found by the folder itself, whichever path leads to it).
std::string DriveFileAt(const std::string& target) {
  std::string name = BaseOf(target);
  if (!IsDriveFileName("B:" + name)) return "";
  struct stat folder {};
  if (::stat(FolderOf(target).c_str(), &folder) != 0) return "";
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    struct stat drive_folder {};
    if (::stat(DriveFolder(drive).c_str(), &drive_folder) == 0 && SameFile(folder, drive_folder))
      return std::string(1, drive) + ":" + name;
  }
  return "";
}

// Refuses, before anything is written, an existing plain file that must not be replaced.
void CheckReplaceable(const std::string& path, const struct stat& info, const std::vector<FileIdentity>& inputs) {
  if (std::find(inputs.begin(), inputs.end(), FileIdentity{info.st_dev, info.st_ino}) != inputs.end())
    throw Failure(FailureKind::kBadFileName, path, "is a file this run reads; an output never replaces its input");
  if (info.st_nlink > 1)
    throw Failure(FailureKind::kAccessDenied, path,
                  "has other names (hard links), which a new file in its place would leave with the old text");
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno, path, "cannot write");
}

// Gives the file at fd the owner, group and permissions of old.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

std::vector<FileIdentity> PlainFileAt(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return {FileIdentity{info.st_dev, info.st_ino}};
}

OutputFile::OutputFile(std::string path, const std::vector<FileIdentity>& inputs)
    : path_(std::move(path)), target_(FollowLinks(path_)) {
  if (std::string drive_file = DriveFileAt(target_); !drive_file.empty())
    throw Failure(FailureKind::kBadFileName, path_,
                  "is the drive file " + drive_file + ", which only the suite's own programs write");
  struct stat info {};
  bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    do {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) Fail(errno, path_, "cannot create");
    return;
  }
  if (exists) CheckReplaceable(path_, info, inputs);
  // A stop signal waits while the temporary is made, until its handler knows the name.
  sigset_t stops, before;
  sigemptyset(&stops);
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, signal_number);
  ::pthread_sigmask(SIG_BLOCK, &stops, &before);
  try {
    temporary_ = std::make_unique<TemporaryFile>(FolderOf(target_), BaseOf(target_), path_);
    RemoveTemporaryAtStopSignals(temporary_->path());
  } catch (const Failure&) {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // The new file is what the old one was to its owner and to everyone else.
  if (exists && !KeepOwnerAndMode(temporary_->fd(), info)) {
    int error_number = errno;
    temporary_.reset();
    ForgetTemporary();
    throw Failure(KindFromErrno(error_number), path_, "cannot keep its owner and permissions");
  }
  fd_ = temporary_->fd();
}

OutputFile::~OutputFile() {
  if (temporary_) {
    temporary_.reset();
    ForgetTemporary();
  } else if (fd_ >= 0) {
    ::close(fd_);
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
  if (!temporary_) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno, path_, "cannot write");
    return;
  }
  try {
    temporary_->PutInPlace(target_);
  } catch (const Failure&) {
    temporary_.reset();
    ForgetTemporary();
    throw;
  }
  ForgetTemporary();
  temporary_.reset();
  fd_ = -1;
}

}  // namespace labels
