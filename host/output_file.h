// A file a user names as a program's output on the command line (lablist export FILE,
// labpdf -o OUT). A plain file, or a new one, is written whole: under a temporary beside it
// (temporary_file.h), forced to the disk and renamed over it once complete, with the mode
// and owner of the file it replaces; a run that fails removes its temporary, and the
// temporary of a killed run goes with the next run that writes there. Anything else at the
// name (a device such as /dev/null, a FIFO, a terminal) is written directly and stays what
// it is. A symbolic link is followed: what it names is written, the link stays.
//
// Refused before anything is written:
//   - a file of a drive (a drive folder's file under a drive file name: a list, a counter,
//     SRTLAB.KEY), whichever the name that leads to it, and any input of the run: "bad file
//     name", as an output never takes the place of what the suite reads;
//   - a plain file the user could not write in place, one of another owner that a new file
//     could not keep (the user may write it, but not give a file away), and one with more
//     names than one (a hard link, which a rename would split from its other names):
//     "access denied".
//
// While a temporary exists, TERM, INT and HUP remove it before they end the program, unless
// the program handles these signals itself.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace labels {

class TemporaryFile;

// A file as the system knows it, whatever its names.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the plain file open at fd; nothing for anything else.
std::vector<FileIdentity> PlainFileAt(int fd);

class OutputFile {
 public:
  // inputs: the files the run reads. Fails Failure(kind of errno, path, "cannot create"),
  // or as above.
  explicit OutputFile(std::string path, const std::vector<FileIdentity>& inputs = {});
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all of bytes; fails Failure(kind of errno, path, "cannot write").
  void Write(std::string_view bytes);
  // Makes the output whole: the plain file in its place, or the device's bytes written.
  void Commit();

 private:
  std::string path_;                          // as named
  std::string target_;                        // what is written: path_, or what its links lead to
  std::unique_ptr<TemporaryFile> temporary_;  // none when the target is written directly
  int fd_ = -1;
};

}  // namespace labels
