#include "lablist/list_backup.h"

#include <algorithm>
#include <memory>

#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr int kLastGeneration = 99;

void WriteNew(Drives& drives, const std::string& name, std::string_view bytes) {
  std::unique_ptr<File> copy = drives.Open(name, OpenMode::kCreateNew);
  copy->WriteAt(0, bytes);
  copy->Close();
}

// Whether anything (a file, or what the drive refuses to open as one) has the name.
bool Taken(Drives& drives, const std::string& name) {
  try {
    drives.Open(name, OpenMode::kReadExisting)->Close();
  } catch (const Failure& failure) {
    if (failure.kind() == FailureKind::kFileNotFound) return false;
    if (failure.kind() != FailureKind::kBadFileName) throw;
  }
  return true;
}

}  // namespace

std::string BackupNameOf(const std::string& name, int generation) {
  std::string base = name.substr(2);
  base.erase(std::remove(base.begin(), base.end(), '.'), base.end());
  std::string extension = ".BAK";
  if (generation > 0)
    extension =
        std::string(".B") + static_cast<char>('0' + generation / 10 % 10) + static_cast<char>('0' + generation % 10);
  return name.substr(0, 2) + base.substr(0, 8) + extension;
}

std::string BackUpList(Drives& drives, const ListNames& names, std::string_view list_bytes,
                       const std::optional<std::string>& counter_bytes) {
  for (int generation = 0; generation <= kLastGeneration; ++generation) {
    std::string list_backup = BackupNameOf(names.list, generation);
    std::string counter_backup = BackupNameOf(names.counter, generation);
    bool is_the_list = false;
    for (const std::string& backup : {list_backup, counter_backup}) {
      is_the_list = is_the_list || backup == names.list || backup == names.counter;
    }
    if (is_the_list || Taken(drives, list_backup) || Taken(drives, counter_backup)) continue;
    WriteNew(drives, list_backup, list_bytes);
    if (counter_bytes) WriteNew(drives, counter_backup, *counter_bytes);
    return names.list + ": copied to " + list_backup + (counter_bytes ? " and " + counter_backup : "") + "\n";
  }
  throw Failure(FailureKind::kBadFileName, names.list,
                "no free backup name: " + BackupNameOf(names.list) + " to " +
                    BackupNameOf(names.list, kLastGeneration) + " are all taken");
}

}  // namespace labels
