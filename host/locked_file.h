// A small file that runs read and replace whole (printers.conf, settings.conf, the
// Intelligent Mail serials), so that two runs at once never lose each other's change: each
// change is read, made and put in place under one lock, an flock on the lock file of the
// file's folder (".lock", left there for the next run; one for all the files of a folder, as
// printers.conf and settings.conf share theirs). A symbolic link is followed to the file
// it names, which is replaced and keeps its permissions; the link stays. A folder, FIFO or
// device at the name is a failure ("not a plain file"), never opened for reading, so nothing
// waits for a writer that never comes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace labels {

// Holds the lock of the file at path, waiting while another run has it; the folders on the
// way are made when missing. Fails Failure(kind of errno, path, "cannot lock").
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The text of the file at path (host/bounded_read.h), at most most bytes; nothing when there
// is none. Fails Failure(kind, path, ...) when it is not a plain file or cannot be read, and
// "device I/O error" when it is longer.
std::optional<std::string> ReadPlainFile(const std::string& path, size_t most);

// Replaces the file at path with text, whole or not at all (its folders made when missing).
// Fails Failure(kind of errno, path, "cannot create" or "cannot write").
void ReplacePlainFile(const std::string& path, const std::string& text);

// Under the file's lock: its text (read as ReadPlainFile reads it; nothing when there is
// none) handed to change, whose answer replaces it.
void ChangeLockedFile(const std::string& path, size_t most,
                      const std::function<std::string(const std::optional<std::string>&)>& change);

}  // namespace labels
