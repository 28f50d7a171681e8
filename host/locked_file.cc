/*
 * A change runs as lock, bounded read, callback, then a temporary file put in the target's place.
 * The lock is on a separate file because an flock belongs to the opened file, and replacing the
 * data file would leave it on the old one. ReplacePlainFile takes no lock itself.
 */
#include "host/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/ports/failure.h"
#include "host/bounded_read.h"
#include "host/host_folders.h"
#include "host/temporary_file.h"

namespace labels {
namespace {

[[noreturn]] void Fail(int error_number, const std::string& path, const std::string& what) {
  throw Failure(KindFromErrno(error_number), path, what);
}

[[noreturn]] void FailNotPlain(const std::string& path) {
  throw Failure(FailureKind::kBadFileName, path, "not a plain file");
}

}  // namespace

FileLock::FileLock(const std::string& path) {
  std::string folder = FolderOf(path);
  if (!MakeFolders(folder)) Fail(errno, path, "cannot lock");
  std::string lock = folder + "/.lock";
  do {
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail(errno, path, "cannot lock");
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Kept first, since close may overwrite errno; the close is needed here because a constructor
    // that throws never reaches its destructor.
    int error_number = errno;
    ::close(fd_);
    Fail(error_number, path, "cannot lock");
  }
}

// Closing the descriptor releases the flock.
FileLock::~FileLock() { ::close(fd_); }

std::optional<std::string> ReadPlainFile(const std::string& path, size_t most) {
  std::optional<BoundedRead> read = ReadBoundedIfExists(path, most);
  if (!read) return std::nullopt;
  if (read->longer) throw Failure(FailureKind::kDeviceIo, path, "longer than " + std::to_string(most) + " bytes");
  return std::move(read->bytes);
}

void ReplacePlainFile(const std::string& path, const std::string& text) {
  std::string target = FollowLinks(path);
  std::string folder = FolderOf(target);
  if (!MakeFolders(folder)) Fail(errno, path, "cannot create");
  struct stat info {};
  bool exists = ::lstat(target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) FailNotPlain(path);
  TemporaryFile file(folder, BaseOf(target), path);
  // The mask drops the file type: 0100640 becomes 0640. This comes before PutInPlace so the mode
  // is set before the name changes hands.
  if (exists) ::fchmod(file.fd(), info.st_mode & 07777);
  file.Write(text);
  file.PutInPlace(target);
  file.Close();
}

void ChangeLockedFile(const std::string& path, size_t most,
                      const std::function<std::string(const std::optional<std::string>&)>& change) {
  FileLock lock(path);
  // Reading and change finish before replacing starts, so a throw from either leaves the file as
  // it was.
  ReplacePlainFile(path, change(ReadPlainFile(path, most)));
}

}  // namespace labels
