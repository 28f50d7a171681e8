// Files and texts of the host for tests.
#pragma once

#include <cstddef>
#include <string>

namespace labels::testing {

// The whole content of a host file, empty when it cannot be read.
std::string ReadHostFile(const std::string& path);
// The whole content of a file of test data; throws, naming it, when it is missing.
std::string ReadTestData(const std::string& path);

inline std::string Blanks(size_t count) { return std::string(count, ' '); }

// A file held under an exclusive flock by a process of its own (a child, which opens and
// locks it before the constructor returns), as a program at work holds its temporary; the
// child ends with the object.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  int pid_ = -1;
  int release_ = -1;  // the child ends when this end of its pipe closes
};

}  // namespace labels::testing
