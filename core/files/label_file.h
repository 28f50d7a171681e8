// A label file: fixed-length records of 169 bytes, numbered from 1, no header or trailer.
// Record n occupies bytes (n - 1) * 169 to (n - 1) * 169 + 168.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/label_record.h"
#include "core/ports/drives.h"

namespace labels {

// Proves a file exists by opening it for reading and closing it again.
void CheckExists(Drives& drives, std::string_view name);
// Opens a label file for use: first for plain reading, so that a missing file fails ("file
// not found") instead of being created, then for random access.
std::unique_ptr<File> OpenLabelFileForUse(Drives& drives, std::string_view name);
// Whole records in a label file; a partial record at the end does not count.
int64_t WholeRecords(File& file);

class LabelFile {
 public:
  // Opens with OpenLabelFileForUse.
  static LabelFile OpenForUse(Drives& drives, std::string_view name);
  // Opens for random access directly: a missing file is created empty.
  static LabelFile OpenOrCreate(Drives& drives, std::string_view name);

  // Whole records in the file; a partial record at the end does not count.
  int64_t RecordCount() { return WholeRecords(*file_); }
  // Reads record n; n below 1 is "bad record number", a record not wholly in the file is
  // "input past end of file".
  LabelRecord Read(int64_t n);
  // Writes record n, at most one past the last record (no gap is ever left). A write that
  // fails leaves the file's whole records as they were and nothing after them.
  void Write(int64_t n, const LabelRecord& record);
  void Sync() { file_->Sync(); }
  bool TryLock() { return file_->TryLock(); }
  bool StillNamed() { return file_->StillNamed(); }
  void Close() { file_->Close(); }
  const std::string& name() const { return file_->name(); }

 private:
  explicit LabelFile(std::unique_ptr<File> file) : file_(std::move(file)) {}
  std::unique_ptr<File> file_;
};

}  // namespace labels
