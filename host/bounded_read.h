// A file a program reads only as far as it can be of use: never more than a bound, so a
// link to /dev/zero or a file of gigabytes cannot fill the memory. A plain file is read; a
// FIFO only where it is allowed (it may never end, or with no writer never begin), and a
// refused one is opened without waiting for a writer; a device, a socket or a folder never. "-" is standard input:
// a plain file or a pipe there is read within the same bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace labels {

struct BoundedRead {
  std::string bytes;    // at most the bound's bytes
  bool longer = false;  // the file has more than the bound
};

enum class FifoRule { kRefused, kAllowed };

// Throws Failure naming path: "file not found" and the other kinds of errno for a file
// that cannot be opened or read, and a bad file name ("not a plain file") for one of a kind
// refused, before any byte of it is read.
// input_fd is the descriptor "-" reads.
BoundedRead ReadBounded(const std::string& path, size_t most, FifoRule fifo = FifoRule::kRefused, int input_fd = 0);

// The same, nothing when there is no file at path.
std::optional<BoundedRead> ReadBoundedIfExists(const std::string& path, size_t most);

}  // namespace labels
