/*
 * Turns the list name given on the command line into the names of its two files, and reads a drive
 * file that may be absent.
 */
#include "lablist/list_names.h"

#include "core/files/checked_counter_name.h"
#include "core/files/file_name.h"
#include "core/ports/failure.h"

namespace labels {

ListNames NamesOfList(std::string_view text) {
  bool has_drive = text.size() >= 2 && text[1] == ':';
  DriveFileName name = ParseFileName(has_drive ? std::string(text) : "B:" + std::string(text));
  return {name.ToString(), CheckedCounterName(name.name)};
}

std::optional<std::string> ReadIfExists(Drives& drives, const std::string& name) {
  std::unique_ptr<File> file;
  try {
    file = drives.Open(name, OpenMode::kReadExisting);
  } catch (const Failure& failure) {
    // Only a missing file counts as nothing; any other failure goes on to the caller.
    if (failure.kind() == FailureKind::kFileNotFound) return std::nullopt;
    throw;
  }
  std::string bytes(file->Size(), '\0');
  bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
  file->Close();
  return bytes;
}

}  // namespace labels
