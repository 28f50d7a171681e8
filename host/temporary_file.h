// A temporary file beside the file it is to become, under the one name every temporary of
// the suite has: ".~NAME.PID.N", NAME the file's own name, PID and N making it new. Its
// writer holds an exclusive flock on it from the moment it has the name until it is put in
// place or removed, so a temporary that no one holds is one whose writer ended without
// finishing it: RemoveStaleTemporaries removes those and only those. (A process id alone
// misleads: ids are reused, differ between namespaces and between machines sharing a home.)
#pragma once

#include <string>

namespace labels {

class TemporaryFile {
 public:
  // A new temporary for folder/name, for reading and writing (mode 0666 less the umask);
  // fails Failure(kind of errno, subject, "cannot create").
  TemporaryFile(std::string folder, const std::string& name, std::string subject);
  // Removes the temporary unless it was put in place.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Writes all of bytes; fails Failure(kind of errno, subject, "cannot write").
  void Write(std::string_view bytes);
  // Forces the bytes to the disk and renames the temporary to target, then forces the
  // folder; the file stays open, with its lock. On failure the temporary is removed and
  // Failure(kind of errno, subject, "cannot write") thrown.
  void PutInPlace(const std::string& target);
  // Closes the file (and so its lock); a temporary not put in place is removed.
  void Close();

 private:
  std::string folder_;
  std::string subject_;
  std::string path_;  // empty once put in place or removed
  int fd_ = -1;
};

// The prefix of NAME's temporaries: ".~NAME.".
std::string TemporaryPrefixFor(const std::string& name);
// Makes a new temporary of name in folder, once the stale ones are gone, and locks it: its
// descriptor, for reading and writing, with its path set in path. Fails
// Failure(kind of errno, subject, "cannot create").
int CreateLockedTemporary(const std::string& folder, const std::string& name, const std::string& subject,
                          std::string& path);
// Removes every temporary of name in folder that no writer holds; of every name when name is
// empty (in the suite's own folders only).
void RemoveStaleTemporaries(const std::string& folder, const std::string& name);

}  // namespace labels
