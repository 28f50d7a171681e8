// The drives port: files named "X:NAME" on lettered drives. Abstract so tests can inject
// faults (FaultyDrives in testing/). The real implementation is HostDrives, which maps
// each drive letter onto a host folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

// An open file. Every failing operation throws Failure naming the file.
class File {
 public:
  virtual ~File() = default;
  // Reads up to size bytes at offset; returns how many were there (fewer at the end).
  virtual size_t ReadAt(uint64_t offset, char* data, size_t size) = 0;
  // Writes all of data at offset, or throws.
  virtual void WriteAt(uint64_t offset, std::string_view data) = 0;
  virtual uint64_t Size() = 0;
  // Cuts the file back to size bytes.
  virtual void Truncate(uint64_t size) = 0;
  // Forces what was written onto the disk; a file that was removed from its folder, or
  // whose name was given to another file (moved away, replaced), while open fails here
  // ("file not found"), since what was written to it is lost to the programs.
  virtual void Sync() = 0;
  // Whether the file's name still leads to this open file: false once it was removed,
  // moved away or replaced (a lock taken on it then locks a file no one opens any more).
  virtual bool StillNamed() = 0;
  // For a file opened kReplace or kCreateNew: forces it to the disk, gives it the file's
  // name (the one moment at which readers go from the old content to the whole new one)
  // and forces the folder to the disk. The file stays open, with its lock, as the file the
  // name leads to. Throws "label file in use" for kCreateNew when the name was taken
  // meanwhile, and then nothing changed. Does nothing for the other modes.
  virtual void PutInPlace() = 0;
  // Takes an exclusive lock held until the file is closed; false if another holds one.
  virtual bool TryLock() = 0;
  // Closes the file, reporting a failure; the destructor closes silently. A kReplace or
  // kCreateNew file not put in place yet is put in place first.
  virtual void Close() = 0;
  // The file's name as the programs know it, e.g. "B:LAB.000".
  virtual const std::string& name() const = 0;
};

enum class OpenMode {
  kReadExisting,  // sequential reading; a missing file is the failure "file not found"
  kRandomAccess,  // reading and writing; a missing file is created empty
  kCreate,        // sequential writing; an existing file is emptied
  // Sequential writing of a new content that replaces the file whole: the bytes go to a new
  // file beside it, which Close forces to the disk and renames over the old one. Until then
  // readers see the old file; a file dropped without Close leaves the old one and no trace.
  kReplace,
  // As kReplace, for a file that does not exist yet: it is put in place only under a name
  // no file has taken meanwhile, so two programs creating it never overwrite each other.
  kCreateNew,
};

struct DirectoryEntry {
  std::string name;  // upper case, e.g. "LAB.000"
  uint64_t size = 0;
};

struct DriveListing {
  std::vector<DirectoryEntry> entries;  // sorted by name
  uint64_t free_bytes = 0;
};

class Drives {
 public:
  virtual ~Drives() = default;
  // name is "X:NAME"; a name that breaks the file name rules, or names anything but a plain
  // file (a link, a FIFO, a folder), throws "bad file name".
  virtual std::unique_ptr<File> Open(std::string_view name, OpenMode mode) = 0;
  // The files of a drive (letter upper or lower case).
  virtual DriveListing List(char drive) = 0;
};

}  // namespace labels
