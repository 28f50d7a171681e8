/*
 * Builds the counter file's name, turns its number into bytes and back, and reads or writes it
 * through the Drives port. Names come from a fixed position in the label file's name, with no
 * search for the dot. ReadCounter opens, reads and closes in one call; code that writes holds a
 * CounterFile and closes it itself.
 */
#include "core/files/record_counter.h"

namespace labels {
namespace {

// The length is tested first because substr throws when it starts past the end: "LAB" with first 4
// gives just "B:".
std::string CharactersFrom(std::string_view name, size_t first) {
  return "B:" + std::string(first < name.size() ? name.substr(first, 3) : std::string_view());
}

}  // namespace

std::string CounterNameFromBareName(std::string_view label_file_name) { return CharactersFrom(label_file_name, 4); }

std::string CounterNameFromDriveName(std::string_view label_file_name) { return CharactersFrom(label_file_name, 6); }

std::string EncodeCounterRecord(int16_t value) {
  std::string record(kCounterRecordLength, '\0');
  // The shift and mask work on the unsigned bit pattern, so a negative number keeps both bytes: -2
  // is 0xFFFE, stored as FE FF.
  auto bits = static_cast<uint16_t>(value);
  record[0] = static_cast<char>(bits & 0xFF);
  record[1] = static_cast<char>(bits >> 8);
  return record;
}

int16_t DecodeCounter(std::string_view bytes) {
  if (bytes.size() < 2) return 0;
  // Each byte goes through unsigned char so that one above 7F is not sign-extended into the other:
  // FF FF gives 65535, then -1.
  auto bits = static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8);
  return static_cast<int16_t>(bits);
}

CounterFile CounterFile::Open(Drives& drives, std::string_view name) {
  return CounterFile(drives.Open(name, OpenMode::kRandomAccess));
}

int16_t CounterFile::Read() {
  char bytes[2];
  size_t got = file_->ReadAt(0, bytes, 2);
  // Only the bytes really read are passed on, so a short file gives 0 and the unset part of the
  // array is never looked at.
  return DecodeCounter(std::string_view(bytes, got));
}

void CounterFile::Write(int16_t value) {
  file_->WriteAt(0, EncodeCounterRecord(value));
  file_->Sync();
}

int16_t ReadCounter(Drives& drives, std::string_view name) {
  CounterFile counter = CounterFile::Open(drives, name);
  int16_t value = counter.Read();
  counter.Close();
  return value;
}

}  // namespace labels
