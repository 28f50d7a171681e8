/*
 * Creates temporaries beside their target, writes them and renames them into place, and clears
 * away those whose writers are gone. The mark of a live writer is an flock on the open temporary:
 * CreateLockedTemporary takes it, the descriptor holds it until it is closed, and
 * RemoveStaleTemporaries deletes only what it can lock itself. A TemporaryFile is written first
 * and then put in place; a non-empty path_ means that the temporary name is still its own to
 * remove.
 */
#include "host/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>

#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr int kMostTries = 1000;

// Makes at most 100 calls in all, so a steady stream of signals cannot hold it forever; the last
// result is returned even if it is still EINTR.
template <typename Call>
auto RetryInterrupted(Call call) {
  constexpr int kTries = 100;
  auto result = call();
  for (int tries = 1; result < 0 && errno == EINTR && tries < kTries; ++tries) result = call();
  return result;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool AllDigits(std::string_view part) {
  return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether entry is a temporary's name: ".~NAME.PID.N", of the name given, or of any name
// when it is empty.
bool IsTemporaryName(std::string_view entry, const std::string& name) {
  if (entry.substr(0, 2) != ".~") return false;
  // The name is taken apart from its end, because NAME may hold dots itself: ".~a.b.12.3" gives
  // the number 3, the process id 12 and the name "a.b".
  size_t last_dot = entry.rfind('.');
  if (last_dot == std::string_view::npos || last_dot < 3) return false;
  size_t pid_dot = entry.rfind('.', last_dot - 1);
  // Position 3 is the earliest possible dot after ".~" and a name of at least one character.
  if (pid_dot == std::string_view::npos || pid_dot < 3) return false;
  if (!AllDigits(entry.substr(pid_dot + 1, last_dot - pid_dot - 1)) || !AllDigits(entry.substr(last_dot + 1)))
    return false;
  return name.empty() || entry.substr(2, pid_dot - 2) == name;
}

void SyncFolder(const std::string& folder) {
  int fd = RetryInterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  // By now the rename has been done, so a folder that cannot be opened or synced is not reported
  // as a failure.
  if (fd < 0) return;
  RetryInterrupted([&] { return ::fsync(fd); });
  ::close(fd);
}

}  // namespace

std::string TemporaryPrefixFor(const std::string& name) { return ".~" + name + "."; }

int CreateLockedTemporary(const std::string& folder, const std::string& name, const std::string& subject,
                          std::string& path) {
  // Shared by all threads, so two temporaries for the same name in one process differ in their
  // last number.
  static std::atomic<unsigned> made{0};
  RemoveStaleTemporaries(folder, name);
  for (int tries = 0;; ++tries) {
    path = folder + "/" + TemporaryPrefixFor(name) + std::to_string(::getpid()) + "." + std::to_string(++made);
    int fd = RetryInterrupted(
        [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
    // O_EXCL makes open refuse a name that exists, and the next round tries the next number.
    if (fd < 0 && errno == EEXIST && tries < kMostTries) continue;
    if (fd < 0) throw Failure(KindFromErrno(errno), subject, "cannot create");
    // Between the open and the lock another run may have taken the new file for a stale one
    // and removed it: then this one starts again under a new name.
    struct stat info {};
    if (RetryInterrupted([&] { return ::flock(fd, LOCK_EX); }) != 0 || ::fstat(fd, &info) != 0) {
      // close and unlink may change errno, so the cause is kept first.
      int error_number = errno;
      ::close(fd);
      ::unlink(path.c_str());
      throw Failure(KindFromErrno(error_number), subject, "cannot create");
    }
    // A link count of zero shows that the file lost its name before the lock was gained; writing
    // on would fill a file that nobody can rename.
    if (info.st_nlink == 0 && tries < kMostTries) {
      ::close(fd);
      continue;
    }
    return fd;
  }
}

TemporaryFile::TemporaryFile(std::string folder, const std::string& name, std::string subject)
    : folder_(std::move(folder)), subject_(std::move(subject)) {
  fd_ = CreateLockedTemporary(folder_, name, subject_, path_);
}

TemporaryFile::~TemporaryFile() {
  // The name goes while the lock is still held. After PutInPlace path_ is empty, so the finished
  // file is not touched.
  if (!path_.empty()) ::unlink(path_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

void TemporaryFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    // Nothing was written, so the same bytes are tried again; after a partial write only the rest
    // is sent.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      throw Failure(written < 0 ? KindFromErrno(errno) : FailureKind::kDeviceIo, subject_, "cannot write");
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void TemporaryFile::PutInPlace(const std::string& target) {
  if (path_.empty()) return;
  // The contents reach the disk before the rename, so that a crash cannot leave the target's name
  // on a half-written file. EINVAL means that this kind of file cannot be synced, which is
  // accepted.
  bool synced = RetryInterrupted([&] { return ::fsync(fd_); }) == 0 || errno == EINVAL;
  if (!synced || ::rename(path_.c_str(), target.c_str()) != 0) {
    int error_number = errno;
    ::unlink(path_.c_str());
    // The temporary is already removed, so neither Close nor the destructor may unlink that name
    // again.
    path_.clear();
    throw Failure(KindFromErrno(error_number), subject_, "cannot write");
  }
  path_.clear();
  SyncFolder(folder_);
}

// Gives up a temporary not yet put in place, or just closes one that was. Both members are reset,
// so a second call and the destructor find nothing to do.
void TemporaryFile::Close() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, name)) continue;
    // O_NONBLOCK keeps a FIFO of such a name from blocking the open, and O_NOFOLLOW refuses a
    // link. This separate open also makes flock conflict with a temporary held by this very
    // process.
    int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {
    }, named{};
    // Held: its writer is at work. Free: its writer is gone, and the name still leads to the
    // file locked here.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace labels
