/*
 * Maps record numbers, counted from 1, onto fixed-length slots of one file, and turns a number or
 * a read that falls outside it into a Failure.
 */
#include "common/label_file.h"

#include "common/failure.h"

namespace labels {

void CheckExists(Drives& drives, std::string_view name) { drives.Open(name, OpenMode::kReadExisting)->Close(); }

LabelFile LabelFile::OpenForUse(Drives& drives, std::string_view name) {
  // The existing-only open comes first, so a failure there leaves the random-access open
  // unreached.
  CheckExists(drives, name);
  return OpenOrCreate(drives, name);
}

LabelFile LabelFile::OpenOrCreate(Drives& drives, std::string_view name) {
  return LabelFile(drives.Open(name, OpenMode::kRandomAccess));
}

int64_t LabelFile::RecordCount() { return static_cast<int64_t>(file_->Size() / kRecordLength); }

LabelRecord LabelFile::Read(int64_t n) {
  if (n < 1) throw Failure(FailureKind::kBadRecordNumber, name(), "record " + std::to_string(n));
  LabelRecord record;
  size_t got = file_->ReadAt(static_cast<uint64_t>(n - 1) * kRecordLength, record.data(), kRecordLength);
  if (got != kRecordLength) throw Failure(FailureKind::kInputPastEnd, name(), "record " + std::to_string(n));
  return record;
}

void LabelFile::Write(int64_t n, const LabelRecord& record) {
  // One past the last whole record is allowed, so the file grows without gaps: with 3 records, 4
  // is accepted and 5 is refused.
  if (n < 1 || n > RecordCount() + 1) throw Failure(FailureKind::kBadRecordNumber, name(), "record " + std::to_string(n));
  file_->WriteAt(static_cast<uint64_t>(n - 1) * kRecordLength, record.bytes());
}

}  // namespace labels
