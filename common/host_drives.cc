/*
 * Maps drive names onto host folders and files through POSIX calls. Open parses a name, has
 * ReadyFolder find or make the drive's folder, and hands back a HostFile that owns the descriptor;
 * List walks the same folder. Failed system calls become Failure values that carry the drive name
 * as subject rather than the host path.
 */
#include "common/host_drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "common/failure.h"
#include "common/file_name.h"
#include "common/host_settings.h"

namespace labels {
namespace {

[[noreturn]] void ThrowErrno(const std::string& subject, int error_number) {
  throw Failure(KindFromErrno(error_number), subject, std::strerror(error_number));
}

class HostFile : public File {
 public:
  HostFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~HostFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // Returns less than size only at the end of the file: asking for 512 bytes of a 100-byte file
  // reads 100, then gets 0 and returns 100. A short read before the end just goes round again.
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

  // Repeats until all bytes are written, since pwrite may take only a part. When a later round
  // fails, the bytes of earlier rounds stay in the file.
  void WriteAt(uint64_t offset, std::string_view data) override {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t put = ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      // EBADF is what a descriptor opened for reading only gives, as after the fallback in Open;
      // it is turned into EACCES so that the operator reads access denied, not a device error.
      if (put < 0) ThrowErrno(name_, errno == EBADF ? EACCES : errno);
      done += static_cast<size_t>(put);
    }
  }

  uint64_t Size() override {
    struct stat info{};
    if (::fstat(fd_, &info) != 0) ThrowErrno(name_, errno);
    return static_cast<uint64_t>(info.st_size);
  }

  void Resize(uint64_t size) override {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      // For a descriptor not open for writing ftruncate gives EINVAL, which would otherwise be
      // reported as a bad file name.
      if (errno != EINTR) ThrowErrno(name_, errno == EINVAL ? EACCES : errno);
    }
  }

  void Sync() override {
    // EINVAL means that this kind of file cannot be synced, and is let pass.
    if (::fsync(fd_) != 0 && errno != EINVAL) ThrowErrno(name_, errno);
  }

  // False means that another open of the file holds the lock, even one in this process, because
  // flock ties the lock to the open file. Closing the descriptor releases it.
  bool TryLock() override {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    ThrowErrno(name_, errno);
  }

  void Close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    // Cleared before the close, so that neither a second Close nor the destructor closes a number
    // that may by then belong to another file, even when the close below throws.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(name_, errno);
  }

  const std::string& name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
};

}  // namespace

HostDrives::HostDrives(std::function<std::string(char)> folder_of, std::function<bool(char)> made_when_missing)
    : folder_of_(std::move(folder_of)), made_when_missing_(std::move(made_when_missing)) {
  // An empty function would throw when called, so it is replaced by the rule for A and B.
  if (!made_when_missing_) made_when_missing_ = [](char drive) { return drive == 'A' || drive == 'B'; };
}

// A folder set in the environment is not made, even for A or B: when it is missing, the drive is
// not ready.
HostDrives::HostDrives()
    : HostDrives(DriveFolder, [](char drive) { return (drive == 'A' || drive == 'B') && !DriveFolderIsSet(drive); }) {}

std::string HostDrives::ReadyFolder(char drive, const std::string& subject) {
  std::string folder = folder_of_(drive);
  struct stat info{};
  if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
  if (made_when_missing_(drive)) {
    std::string path;
    // Makes each parent in turn: for "/a/b" first "/a", then "/a/b". The leading slash is skipped,
    // since an empty path cannot be made.
    for (size_t i = 0; i <= folder.size(); ++i) {
      if (i == folder.size() || (folder[i] == '/' && i > 0)) {
        path = folder.substr(0, i);
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) break;
      }
    }
    // EEXIST also comes back when a plain file has the name, so the folder is looked at once more.
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
  }
  throw Failure(FailureKind::kDriveNotReady, subject, "no folder " + folder);
}

std::unique_ptr<File> HostDrives::Open(std::string_view name, OpenMode mode) {
  DriveFileName parsed = ParseFileName(name);
  std::string subject = parsed.ToString();
  std::string path = ReadyFolder(parsed.drive, subject) + "/" + parsed.name;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kReadExisting: flags |= O_RDONLY; break;
    // Without O_TRUNC an existing file keeps its contents; kCreate empties it as it opens.
    case OpenMode::kRandomAccess: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::kCreate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
  }
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 && mode == OpenMode::kRandomAccess && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A write-protected file can still be read; writing it then fails.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) ThrowErrno(subject, errno);
  struct stat info{};
  // Checks the opened descriptor, not the path, so the answer is about the very file that will be
  // used.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Failure(FailureKind::kBadFileName, subject, "not a plain file");
  }
  return std::make_unique<HostFile>(fd, subject);
}

DriveListing HostDrives::List(char drive) {
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  std::string subject = std::string(1, letter) + ":*.*";
  std::string folder = ReadyFolder(letter, subject);
  DriveListing listing;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) ThrowErrno(subject, errno);
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    try {
      // A host name that parsing would alter is skipped, as Open could not reach it under that
      // spelling: "lab.000" becomes "LAB.000".
      if (ParseFileName(std::string(1, letter) + ":" + name).name != name) continue;
    } catch (const Failure&) {
      continue;  // host files that are not drive file names are not shown
    }
    struct stat info{};
    std::string path = folder + "/" + name;
    // stat follows links, so a link to a plain file is listed with the size of its target.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    listing.entries.push_back({name, static_cast<uint64_t>(info.st_size)});
  }
  ::closedir(dir);
  // readdir gives entries in no set order.
  std::sort(listing.entries.begin(), listing.entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  struct statvfs space{};
  // Free blocks are counted in units of f_frsize: 1000 blocks of 4096 make 4096000 bytes. If the
  // call fails, the listing is still returned, with free_bytes left as it was.
  if (::statvfs(folder.c_str(), &space) == 0) listing.free_bytes = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  return listing;
}

}  // namespace labels
