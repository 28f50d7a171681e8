/*
 * Reads whole host files and keeps a file locked from a forked child. Two pipes tie HeldFile to
 * that child: one byte on ready tells whether the lock was taken, and release carries no data, its
 * closing being the signal to exit.
 */
#include "testing/host_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace labels::testing {

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ReadTestData(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

HeldFile::HeldFile(const std::string& path) {
  int ready[2], release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("no pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::close(release[1]);
    // The child's own copy of the write end is closed just above; while it stayed open, this read
    // would not see end of file.
    char end;
    (void)!::read(release[0], &end, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char held = 'n';
  bool told = ::read(ready[0], &held, 1) == 1;
  ::close(ready[0]);
  if (!told || held != 'y') throw std::runtime_error("cannot hold " + path);
}

// The close comes first because the child exits only on it; waiting first would never end.
HeldFile::~HeldFile() {
  ::close(release_);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace labels::testing
