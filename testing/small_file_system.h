// A small file system of its own (a tmpfs mounted on a fresh folder) for tests that need a
// disk that really fills up or is really write-protected. Mounting needs the right to mount;
// where that is missing, mounted() is false and the test skips.
#pragma once

#include <cstdint>
#include <string>

#include "testing/faulty_drives.h"

namespace labels::testing {

class SmallFileSystem {
 public:
  // A tmpfs of size_bytes; read_only mounts it write-protected after making the folders.
  explicit SmallFileSystem(uint64_t size_bytes, bool read_only = false);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }
  // Fills the free space but for `left` bytes with a file of its own.
  void FillLeaving(uint64_t left) const;

 private:
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace labels::testing
