#include "lablist/list_backup.h"

#include <algorithm>
#include <memory>

namespace labels {
namespace {

void WriteWhole(Drives& drives, const std::string& name, std::string_view bytes) {
  std::unique_ptr<File> copy = drives.Open(name, OpenMode::kReplace);
  copy->WriteAt(0, bytes);
  copy->Close();
}

}  // namespace

std::string BackupNameOf(const std::string& name) {
  std::string base = name.substr(2);
  base.erase(std::remove(base.begin(), base.end(), '.'), base.end());
  return name.substr(0, 2) + base.substr(0, 8) + ".BAK";
}

std::string BackUpList(Drives& drives, const ListNames& names, std::string_view list_bytes,
                       const std::optional<std::string>& counter_bytes) {
  std::string list_backup = BackupNameOf(names.list), counter_backup = BackupNameOf(names.counter);
  WriteWhole(drives, list_backup, list_bytes);
  if (counter_bytes) WriteWhole(drives, counter_backup, *counter_bytes);
  return names.list + ": copied to " + list_backup + (counter_bytes ? " and " + counter_backup : "") + "\n";
}

}  // namespace labels
