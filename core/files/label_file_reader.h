// Reads a label file many records at a time, for programs that go through a whole list in
// record order: record n comes from a block of records read at once, so a list of thousands
// of records costs a few dozen reads instead of one per record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_file.h"
#include "core/files/label_record.h"
#include "core/ports/drives.h"

namespace labels {

class LabelFileReader {
 public:
  static constexpr int64_t kBlockRecords = 384;  // about 64 KiB

  // Opens with OpenLabelFileForUse: a missing file fails ("file not found") before the
  // random-access open could create it.
  static LabelFileReader OpenForUse(Drives& drives, std::string_view name);

  // Record n, as LabelFile::Read gives it: n below 1 is "bad record number", a record not
  // wholly in the file "input past end of file" naming the record.
  LabelRecord Read(int64_t n) { return LabelRecord(BytesOf(n)); }
  // The 169 bytes of record n in the block held, checked as Read does; valid until the next
  // call. For readers that look at a few fields of every record.
  std::string_view BytesOf(int64_t n);
  // Record n and the whole records after it in the block held (at least one), checked as
  // BytesOf; valid until the next call. For readers that go through every record in order.
  std::string_view RecordsFrom(int64_t n);
  // Whole records in the file; a partial record at the end does not count.
  int64_t RecordCount() { return WholeRecords(*file_); }
  // Throws "input past end of file", naming the first missing record, when the file holds
  // fewer than count records: a list whose counter runs ahead of it is refused at once.
  void ExpectRecords(int64_t count);
  // Records 1 to count, in order (none when count is 0 or below).
  std::vector<LabelRecord> ReadFirst(int64_t count);
  void Close() { file_->Close(); }
  const std::string& name() const { return file_->name(); }

 private:
  explicit LabelFileReader(std::unique_ptr<File> file) : file_(std::move(file)) {}

  std::unique_ptr<File> file_;
  std::string block_;  // held_ whole records, the first of them record block_first_
  int64_t block_first_ = 0;
  int64_t held_ = 0;
};

}  // namespace labels
