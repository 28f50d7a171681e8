/*
 * Reads and writes fixed-length records by number, finding record n at (n - 1) * kRecordLength and
 * counting records by the file size. Nothing is buffered here, so each read, write or count goes
 * to the File. Write takes the count first, as it decides both whether n is allowed and whether
 * the record is rewritten or added.
 */
#include "core/files/label_file.h"

#include "core/ports/failure.h"

namespace labels {

void CheckExists(Drives& drives, std::string_view name) { drives.Open(name, OpenMode::kReadExisting)->Close(); }

std::unique_ptr<File> OpenLabelFileForUse(Drives& drives, std::string_view name) {
  CheckExists(drives, name);
  return drives.Open(name, OpenMode::kRandomAccess);
}

// The division drops a partial record: 269 bytes give 1.
int64_t WholeRecords(File& file) { return static_cast<int64_t>(file.Size() / kRecordLength); }

LabelFile LabelFile::OpenForUse(Drives& drives, std::string_view name) {
  return LabelFile(OpenLabelFileForUse(drives, name));
}

LabelFile LabelFile::OpenOrCreate(Drives& drives, std::string_view name) {
  return LabelFile(drives.Open(name, OpenMode::kRandomAccess));
}

LabelRecord LabelFile::Read(int64_t n) {
  // Checked before the offset is worked out, since n - 1 below zero would turn into a huge
  // unsigned offset.
  if (n < 1) throw Failure(FailureKind::kBadRecordNumber, name(), "record " + std::to_string(n));
  LabelRecord record;
  size_t got = file_->ReadAt(static_cast<uint64_t>(n - 1) * kRecordLength, record.data(), kRecordLength);
  if (got != kRecordLength) throw Failure(FailureKind::kInputPastEnd, name(), "record " + std::to_string(n));
  return record;
}

void LabelFile::Write(int64_t n, const LabelRecord& record) {
  const int64_t records = RecordCount();
  if (n < 1 || n > records + 1) throw Failure(FailureKind::kBadRecordNumber, name(), "record " + std::to_string(n));
  const uint64_t offset = static_cast<uint64_t>(n - 1) * kRecordLength;
  // The old bytes are fetched before anything is written, for the catch below to put back.
  LabelRecord before;
  const bool rewrite = n <= records;
  if (rewrite && file_->ReadAt(offset, before.data(), kRecordLength) != kRecordLength) {
    throw Failure(FailureKind::kInputPastEnd, name(), "record " + std::to_string(n));
  }
  try {
    file_->WriteAt(offset, record.bytes());
  } catch (const Failure&) {
    // A write that failed part way (a full disk takes what fits in its last block) leaves
    // no part of a record: a rewritten record is put back, an added one cut off.
    try {
      if (rewrite) {
        file_->WriteAt(offset, before.bytes());
      } else {
        // The offset is where the whole records end, so a partial record that stood there goes
        // too.
        file_->Truncate(offset);
      }
    } catch (const Failure&) {
    }
    // Passes on the failed write; a failure while repairing is dropped in its favour.
    throw;
  }
}

}  // namespace labels
