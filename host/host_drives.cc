#include "host/host_drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/files/file_name.h"
#include "core/ports/failure.h"
#include "core/text/upper_case.h"
#include "host/file_size_limit.h"
#include "host/host_folders.h"
#include "host/host_settings.h"
#include "host/temporary_file.h"

namespace labels {
namespace {

[[noreturn]] void ThrowErrno(const std::string& subject, int error_number) {
  throw Failure(KindFromErrno(error_number), subject, std::strerror(error_number));
}

[[noreturn]] void ThrowNotAPlainFile(const std::string& subject) {
  throw Failure(FailureKind::kBadFileName, subject, "not a plain file");
}

// A system call cut short by a signal is made again; the signals the programs handle are
// seen by their key waits, not here.
template <typename Call>
auto RetryInterrupted(Call call) {
  constexpr int kTries = 100;
  auto result = call();
  for (int tries = 1; result < 0 && errno == EINTR && tries < kTries; ++tries) result = call();
  return result;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Forces a folder's entries (a file made, renamed or removed in it) onto the disk.
void SyncFolder(const std::string& folder, const std::string& subject) {
  int fd = RetryInterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) ThrowErrno(subject, errno);
  int synced = RetryInterrupted([&] { return ::fsync(fd); });
  int error_number = errno;
  ::close(fd);
  if (synced != 0 && error_number != EINVAL) ThrowErrno(subject, error_number);
}

class HostFile : public File {
 public:
  // path is where the file's name leads on the host.
  HostFile(int fd, std::string name, std::string path) : fd_(fd), name_(std::move(name)), path_(std::move(path)) {}
  ~HostFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  size_t ReadAt(uint64_t offset, char* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      ssize_t got = ::pread(fd_, data + done, size - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ThrowErrno(name_, errno);
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

  void WriteAt(uint64_t offset, std::string_view data) override {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t put = ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) ThrowErrno(name_, errno == EBADF ? EACCES : errno);
      done += static_cast<size_t>(put);
    }
  }

  uint64_t Size() override { return static_cast<uint64_t>(Status().st_size); }

  void Truncate(uint64_t size) override {
    if (RetryInterrupted([&] { return ::ftruncate(fd_, static_cast<off_t>(size)); }) != 0) ThrowErrno(name_, errno);
  }

  // What was written to a file that is no longer under its name is lost to the programs
  // with it: that is a failure, found at the sync that should have made it last.
  void Sync() override {
    if (RetryInterrupted([&] { return ::fsync(fd_); }) != 0 && errno != EINVAL) ThrowErrno(name_, errno);
    if (Status().st_nlink == 0) throw Failure(FailureKind::kFileNotFound, name_, "removed while in use");
    if (!StillNamed()) throw Failure(FailureKind::kFileNotFound, name_, "moved or replaced while in use");
  }

  bool StillNamed() override {
    struct stat named {};
    if (::lstat(path_.c_str(), &named) != 0) return false;
    return SameFile(named, Status());
  }

  void PutInPlace() override {}

  bool TryLock() override {
    if (RetryInterrupted([&] { return ::flock(fd_, LOCK_EX | LOCK_NB); }) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    ThrowErrno(name_, errno);
  }

  void Close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(name_, errno);
  }

  const std::string& name() const override { return name_; }

 protected:
  void set_path(std::string path) { path_ = std::move(path); }

 private:
  struct stat Status() {
    struct stat info {};
    if (RetryInterrupted([&] { return ::fstat(fd_, &info); }) != 0) ThrowErrno(name_, errno);
    return info;
  }

  int fd_;
  std::string name_;
  std::string path_;
};

// Gives the file at temporary the name final_path, failing with EEXIST when that name is
// taken. A file system without the no-replace rename gets the same from a hard link.
int RenameNoReplace(const std::string& temporary, const std::string& final_path) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(temporary.c_str(), final_path.c_str()) != 0) return -1;
  ::unlink(temporary.c_str());
  return 0;
}

// A file written beside the one it replaces (or creates), given its name when put in place.
class ReplacingFile : public HostFile {
 public:
  ReplacingFile(int fd, std::string name, std::string folder, std::string temporary, std::string final_path,
                bool only_new)
      : HostFile(fd, std::move(name), temporary),
        folder_(std::move(folder)),
        temporary_(std::move(temporary)),
        final_path_(std::move(final_path)),
        only_new_(only_new) {}
  ~ReplacingFile() override {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

  void PutInPlace() override {
    if (temporary_.empty()) return;
    try {
      Sync();
      int renamed =
          only_new_ ? RenameNoReplace(temporary_, final_path_) : ::rename(temporary_.c_str(), final_path_.c_str());
      if (renamed != 0 && errno == EEXIST) throw Failure(FailureKind::kFileInUse, name(), "made meanwhile");
      if (renamed != 0) ThrowErrno(name(), errno);
    } catch (const Failure&) {
      ::unlink(temporary_.c_str());
      temporary_.clear();
      throw;
    }
    temporary_.clear();
    set_path(final_path_);
    // The rename itself lasts only once the folder is on the disk.
    SyncFolder(folder_, name());
  }

  void Close() override {
    PutInPlace();
    HostFile::Close();
  }

 private:
  std::string folder_;
  std::string temporary_;  // empty once put in place or given up
  std::string final_path_;
  bool only_new_;
};

std::unique_ptr<File> OpenReplacing(const std::string& folder, const std::string& name, const std::string& subject,
                                    bool only_new) {
  std::string path = folder + "/" + name;
  struct stat info {};
  bool exists = ::lstat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) ThrowNotAPlainFile(subject);
  // A write-protected file stays as it is, as it would under a write in place.
  if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) ThrowErrno(subject, errno);
  // The temporaries that killed runs left beside any file of the drive go first: a backup,
  // for one, is made under a new name each time.
  RemoveStaleTemporaries(folder, "");
  std::string temporary;
  int fd = CreateLockedTemporary(folder, name, subject, temporary);
  // The new content keeps the old file's permissions.
  if (exists) ::fchmod(fd, info.st_mode & 07777);
  return std::make_unique<ReplacingFile>(fd, subject, folder, temporary, path, only_new);
}

}  // namespace

HostDrives::HostDrives(std::function<std::string(char)> folder_of, std::function<bool(char)> made_when_missing)
    : folder_of_(std::move(folder_of)), made_when_missing_(std::move(made_when_missing)) {
  TakeFileSizeLimitAsFailure();
  if (!made_when_missing_) made_when_missing_ = [](char drive) { return drive == 'A' || drive == 'B'; };
}

HostDrives::HostDrives()
    : HostDrives(DriveFolder, [](char drive) { return (drive == 'A' || drive == 'B') && !DriveFolderIsSet(drive); }) {}

std::string HostDrives::ReadyFolder(char drive, const std::string& subject) {
  std::string folder = folder_of_(drive);
  if (IsFolder(folder) || (made_when_missing_(drive) && MakeFolders(folder))) return folder;
  throw Failure(FailureKind::kDriveNotReady, subject, "no folder " + folder);
}

std::unique_ptr<File> HostDrives::Open(std::string_view name, OpenMode mode) {
  DriveFileName parsed = ParseFileName(name);
  std::string subject = parsed.ToString();
  std::string folder = ReadyFolder(parsed.drive, subject);
  if (mode == OpenMode::kReplace || mode == OpenMode::kCreateNew)
    return OpenReplacing(folder, parsed.name, subject, mode == OpenMode::kCreateNew);
  std::string path = folder + "/" + parsed.name;
  // Links are not followed, and nothing that is not a plain file is opened for use: the open
  // does not wait (a FIFO would block it) and the type is checked before any byte is read.
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  switch (mode) {
    case OpenMode::kReadExisting:
      flags |= O_RDONLY;
      break;
    case OpenMode::kRandomAccess:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::kCreate:
      flags |= O_WRONLY | O_CREAT;
      break;
    case OpenMode::kReplace:
    case OpenMode::kCreateNew:
      break;
  }
  auto open_path = [&](int with) { return RetryInterrupted([&] { return ::open(path.c_str(), with, 0666); }); };
  int fd = open_path(flags);
  if (fd < 0 && mode == OpenMode::kRandomAccess && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A write-protected file can still be read; writing it then fails. A missing one on a
    // write-protected drive stays the write protection.
    int denied = errno;
    fd = open_path((flags & ~(O_RDWR | O_CREAT)) | O_RDONLY);
    if (fd < 0 && errno == ENOENT) errno = denied;
  }
  if (fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EISDIR)) ThrowNotAPlainFile(subject);
  if (fd < 0) ThrowErrno(subject, errno);
  struct stat info {};
  if (RetryInterrupted([&] { return ::fstat(fd, &info); }) != 0) {
    int error_number = errno;
    ::close(fd);
    ThrowErrno(subject, error_number);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    ThrowNotAPlainFile(subject);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == OpenMode::kCreate && RetryInterrupted([&] { return ::ftruncate(fd, 0); }) != 0) {
    int error_number = errno;
    ::close(fd);
    ThrowErrno(subject, error_number);
  }
  return std::make_unique<HostFile>(fd, subject, path);
}

DriveListing HostDrives::List(char drive) {
  char letter = Upper(drive);
  std::string subject = std::string(1, letter) + ":*.*";
  std::string folder = ReadyFolder(letter, subject);
  DriveListing listing;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) ThrowErrno(subject, errno);
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (!IsDriveFileName(std::string(1, letter) + ":" + name)) continue;  // other host files are not shown
    struct stat info {};
    std::string path = folder + "/" + name;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    listing.entries.push_back({name, static_cast<uint64_t>(info.st_size)});
  }
  ::closedir(dir);
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) == 0)
    listing.free_bytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  return listing;
}

}  // namespace labels
