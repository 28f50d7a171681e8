// A file a user names as a program's output on the command line (lablist export FILE,
// labpdf -o OUT). A plain file, or a new one, is written whole: under a temporary name of
// this process beside it ("NAME.part-PID"), forced to the disk and renamed over it once
// complete; a run that fails removes its temporary, and the temporary of a killed run goes
// with the next run that writes there. Anything else at the name (a device such as
// /dev/null, a FIFO, a terminal) is written directly and stays what it is. A symbolic link
// is followed: what it names is written, the link stays.
// While a temporary exists, TERM, INT and HUP remove it before they end the program, unless
// the program handles these signals itself.
#pragma once

#include <string>
#include <string_view>

namespace labels {

class OutputFile {
 public:
  // Fails Failure(kind of errno, path, "cannot create").
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all of bytes; fails Failure(kind of errno, path, "cannot write").
  void Write(std::string_view bytes);
  // Makes the output whole: the plain file in its place, or the device's bytes written.
  void Commit();

 private:
  std::string path_;       // as named
  std::string target_;     // what is written: path_, or what its links lead to
  std::string temporary_;  // empty when the target is written directly
  int fd_ = -1;
};

}  // namespace labels
