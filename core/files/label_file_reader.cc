/*
 * Serves records from one block held in memory and reads the file again when the number asked for
 * lies outside it. RecordsFrom does the work: BytesOf cuts the first record from its result, and
 * Read copies that. A refill changes block_, block_first_ and held_ together and overwrites the
 * bytes that earlier views point to.
 */
#include "core/files/label_file_reader.h"

#include "core/files/label_file.h"
#include "core/ports/failure.h"

namespace labels {

LabelFileReader LabelFileReader::OpenForUse(Drives& drives, std::string_view name) {
  return LabelFileReader(OpenLabelFileForUse(drives, name));
}

std::string_view LabelFileReader::BytesOf(int64_t n) { return RecordsFrom(n).substr(0, kRecordLength); }

std::string_view LabelFileReader::RecordsFrom(int64_t n) {
  if (n < 1) throw Failure(FailureKind::kBadRecordNumber, name(), "record " + std::to_string(n));
  // With records 1 to 384 held, 385 is the first to need a read. A block_first_ of 0 means that no
  // block was read yet.
  if (block_first_ < 1 || n < block_first_ || n >= block_first_ + held_) {
    // Sized once: a refill reads over the bytes of the block before, with no clearing.
    if (block_.empty()) block_.resize(kBlockRecords * kRecordLength);
    size_t got = file_->ReadAt(static_cast<uint64_t>(n - 1) * kRecordLength, block_.data(), block_.size());
    held_ = static_cast<int64_t>(got / kRecordLength);  // a partial record at the end is not a record
    // The block starts at n itself, not at a multiple of the block size. After a read that finds
    // no whole record held_ is 0, so the next call reads again.
    block_first_ = n;
    if (held_ == 0) throw Failure(FailureKind::kInputPastEnd, name(), "record " + std::to_string(n));
  }
  return std::string_view(block_).substr(static_cast<size_t>(n - block_first_) * kRecordLength,
                                         static_cast<size_t>(block_first_ + held_ - n) * kRecordLength);
}

void LabelFileReader::ExpectRecords(int64_t count) {
  int64_t held = RecordCount();
  // With 5 records held and 7 expected, the failure names record 6.
  if (count > held) throw Failure(FailureKind::kInputPastEnd, name(), "record " + std::to_string(held + 1));
}

std::vector<LabelRecord> LabelFileReader::ReadFirst(int64_t count) {
  std::vector<LabelRecord> records;
  if (count > 0) records.reserve(static_cast<size_t>(count));
  for (int64_t n = 1; n <= count; ++n) records.push_back(Read(n));
  return records;
}

}  // namespace labels
