/*
 * Copies a list and, where there is one, its counter to new files under a free pair of names, and
 * returns the line naming them.
 */
#include "lablist/list_backup.h"

#include <memory>

namespace labels {
namespace {

void WriteNew(Drives& drives, const std::string& name, std::string_view bytes) {
  std::unique_ptr<File> copy = drives.Open(name, OpenMode::kCreateNew);
  copy->WriteAt(0, bytes);
  copy->Close();
}

}  // namespace

std::string BackUpList(Drives& drives, const ListNames& names, std::string_view list_bytes,
                       const std::optional<std::string>& counter_bytes) {
  // The names are chosen before the first write, so a failure here leaves the disk as it was.
  ListBackupNames backup = FreeBackupNames(drives, names.list, names.counter);
  WriteNew(drives, backup.list, list_bytes);
  if (counter_bytes) WriteNew(drives, backup.counter, *counter_bytes);
  return names.list + ": copied to " + backup.list + (counter_bytes ? " and " + backup.counter : "") + "\n";
}

}  // namespace labels
