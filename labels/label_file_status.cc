/*
 * Builds the rows of the label file choice from drive B. One listing of the drive answers which
 * files exist and how large they are, and only counter files found in it are opened, for reading.
 * The results go into plain LabelFileStatus values, which are then turned into text without
 * touching the drive again. A Failure from the drive is not caught here.
 */
#include "labels/label_file_status.h"

#include <cstdio>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/text/number_format.h"

namespace labels {
namespace {

// The pointer leads into listing.entries, so it is good only while the listing lives unchanged.
const DirectoryEntry* Find(const DriveListing& listing, const std::string& name) {
  for (const DirectoryEntry& entry : listing.entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// The counter is read through a plain reading open, which, unlike the counter's own
// random-access open, never creates the file.
int16_t PeekCounter(Drives& drives, const std::string& name) {
  std::unique_ptr<File> file = drives.Open(name, OpenMode::kReadExisting);
  char bytes[2];
  size_t got = file->ReadAt(0, bytes, sizeof bytes);
  file->Close();
  // Only the bytes really read are passed on, so a one-byte file is decoded as one byte.
  return DecodeCounter(std::string_view(bytes, got));
}

}  // namespace

std::string OfferedLabelFileName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "LAB.%03d", n);
  return name;
}

std::vector<LabelFileStatus> ReadLabelFileStatus(Drives& drives) {
  DriveListing listing = drives.List('B');
  std::vector<LabelFileStatus> files;
  for (int n = 0; n < kOfferedLabelFiles; ++n) {
    LabelFileStatus status;
    status.name = OfferedLabelFileName(n);
    if (const DirectoryEntry* entry = Find(listing, status.name)) {
      status.exists = true;
      // Whole-number division leaves out a partial record at the end: 348 bytes / 169 gives 2.
      status.records = static_cast<int64_t>(entry->size / kRecordLength);
    }
    std::string counter_name = CounterNameFromBareName(status.name);
    // The counter of LAB.000 is B:000, but the listing has names without the drive, so the first
    // two characters are dropped. This does not depend on status.exists: a counter without its
    // label file is read too.
    if (Find(listing, counter_name.substr(2))) status.next_record = PeekCounter(drives, counter_name);
    files.push_back(status);
  }
  return files;
}

std::string DescribeLabelFile(const LabelFileStatus& status) {
  std::string line = status.name + " ";
  if (!status.exists) return line + "  NOT CREATED";
  // RECORD has a space after it to be as wide as RECORDS, which keeps the next column in line.
  line += Hashes(static_cast<double>(status.records)) + (status.records == 1 ? " RECORD " : " RECORDS");
  if (status.next_record) return line + "   NEXT RECORD NUMBER " + Hashes(*status.next_record);
  return line + "   NO COUNTER FILE YET";
}

}  // namespace labels
