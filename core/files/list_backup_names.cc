/*
 * Finds a pair of backup names by trying the generations in order, from .BAK to .B99, until one
 * has both names free. A name counts as free when opening it reports that the file is not found,
 * so the answer holds for the moment of the call and reserves nothing.
 */
#include "core/files/list_backup_names.h"

#include <algorithm>

#include "core/ports/failure.h"

namespace labels {
namespace {

// Whether anything (a file, or what the drive refuses to open as one) has the name.
bool Taken(Drives& drives, const std::string& name) {
  try {
    drives.Open(name, OpenMode::kReadExisting)->Close();
  } catch (const Failure& failure) {
    if (failure.kind() == FailureKind::kFileNotFound) return false;
    // A name the drive refuses counts as taken, so the search moves on; other failures reach the
    // caller, as they tell nothing about the name.
    if (failure.kind() != FailureKind::kBadFileName) throw;
  }
  return true;
}

}  // namespace

std::string BackupNameOf(const std::string& name, int generation) {
  // Drops the drive letter and colon, so "B:LAB.004" leaves "LAB.004" and then "LAB004".
  std::string base = name.substr(2);
  base.erase(std::remove(base.begin(), base.end(), '.'), base.end());
  std::string extension = ".BAK";
  // Two digits in each case: generation 7 gives ".B07".
  if (generation > 0)
    extension =
        std::string(".B") + static_cast<char>('0' + generation / 10 % 10) + static_cast<char>('0' + generation % 10);
  return name.substr(0, 2) + base.substr(0, 8) + extension;
}

ListBackupNames FreeBackupNames(Drives& drives, const std::string& list, const std::string& counter) {
  for (int generation = 0; generation <= kLastBackupGeneration; ++generation) {
    ListBackupNames names{BackupNameOf(list, generation), BackupNameOf(counter, generation)};
    bool is_the_list = false;
    for (const std::string& backup : {names.list, names.counter}) {
      is_the_list = is_the_list || backup == list || backup == counter;
    }
    // One taken name rules out the whole generation, so the list and its counter share one ending.
    if (!is_the_list && !Taken(drives, names.list) && !Taken(drives, names.counter)) return names;
  }
  throw Failure(FailureKind::kBadFileName, list,
                "no free backup name: " + BackupNameOf(list) + " to " + BackupNameOf(list, kLastBackupGeneration) +
                    " are all taken");
}

}  // namespace labels
