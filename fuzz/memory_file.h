// An in-memory drive file for the fuzz targets, so each input costs no disk I/O.
#pragma once

#include <memory>
#include <string>

#include "core/ports/drives.h"
#include "core/ports/failure.h"

namespace labels::fuzzing {

// Keeps drive files as byte strings. MemoryDrives holds the starting bytes, and each Open gives a
// MemoryFile its own copy, so writes through one file are not seen by the next one opened.
// Syncing, locking and closing have no effect on the bytes.
class MemoryFile : public File {
 public:
  MemoryFile(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
  size_t ReadAt(uint64_t offset, char* data, size_t size) override {
    // Leaving here keeps the subtraction below from wrapping. With 10 bytes, a read of 8 at offset
    // 6 gives 4.
    if (offset >= bytes_.size()) return 0;
    size_t got = std::min(size, bytes_.size() - static_cast<size_t>(offset));
    bytes_.copy(data, got, static_cast<size_t>(offset));
    return got;
  }
  void WriteAt(uint64_t offset, std::string_view data) override {
    // Growing comes first because replace throws when the offset is past the end; the gap is
    // filled with zero bytes.
    if (bytes_.size() < offset + data.size()) bytes_.resize(offset + data.size(), '\0');
    bytes_.replace(static_cast<size_t>(offset), data.size(), data);
  }
  uint64_t Size() override { return bytes_.size(); }
  // Only ever shortens: a larger size leaves the bytes alone.
  void Truncate(uint64_t size) override { bytes_.resize(static_cast<size_t>(std::min<uint64_t>(size, bytes_.size()))); }
  void Sync() override {}
  bool StillNamed() override { return true; }
  void PutInPlace() override {}
  bool TryLock() override { return true; }
  void Close() override {}
  const std::string& name() const override { return name_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string name_;
  std::string bytes_;
};

// One file, whatever name is opened; a missing file when created is false.
class MemoryDrives : public Drives {
 public:
  explicit MemoryDrives(std::string bytes) : bytes_(std::move(bytes)) {}
  std::unique_ptr<File> Open(std::string_view name, OpenMode) override {
    return std::make_unique<MemoryFile>(std::string(name), bytes_);
  }
  DriveListing List(char) override { return {}; }

 private:
  std::string bytes_;
};

}  // namespace labels::fuzzing
