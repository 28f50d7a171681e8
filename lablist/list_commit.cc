#include "lablist/list_commit.h"

#include "core/files/record_counter.h"
#include "core/ports/failure.h"

namespace labels {
namespace {

// How often a list replaced between its opening and its lock is opened again.
constexpr int kOpenTries = 20;

}  // namespace

ListToAppend OpenListToAppend(Drives& drives, const ListNames& names) {
  ListToAppend list;
  for (int tries = 0; tries < kOpenTries && !list.file; ++tries) {
    std::unique_ptr<File> file;
    try {
      file = drives.Open(names.list, OpenMode::kReadExisting);
    } catch (const Failure& failure) {
      if (failure.kind() != FailureKind::kFileNotFound) throw;
      break;
    }
    list.exists = true;
    if (!file->TryLock()) {
      list.in_use = true;
      break;
    }
    if (file->StillNamed()) list.file = std::move(file);
  }
  if (list.exists && !list.in_use && !list.file)
    throw Failure(FailureKind::kFileInUse, names.list, "replaced again and again");
  if (list.file) list.size = list.file->Size();
  list.counter_bytes = ReadIfExists(drives, names.counter);
  return list;
}

void AppendToList(Drives& drives, const ListNames& names, ListToAppend& list, std::string_view records, int16_t next) {
  std::unique_ptr<File> replacement = drives.Open(names.list, list.exists ? OpenMode::kReplace : OpenMode::kCreateNew);
  // Locked before it takes the list's name, so that no program finds the new list unlocked.
  if (!replacement->TryLock()) throw Failure(FailureKind::kFileInUse, names.list);
  if (list.file) {
    std::string bytes(list.size, '\0');
    if (list.file->ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) {
      throw Failure(FailureKind::kDeviceIo, names.list, "shorter than when it was opened");
    }
    bytes.append(records);
    replacement->WriteAt(0, bytes);
  } else {
    replacement->WriteAt(0, records);  // a new list is the records alone, written without a copy
  }
  replacement->PutInPlace();
  try {
    CounterFile counter = CounterFile::Open(drives, names.counter);
    counter.Write(next);
    counter.Close();
  } catch (const Failure& failure) {
    throw Failure(failure.kind(), failure.subject(),
                  (failure.detail().empty() ? "" : failure.detail() + "; ") + "the records are in " + names.list +
                      ", the counter is not: lablist check --repair mends it");
  }
  replacement->Close();
  if (list.file) list.file->Close();
}

}  // namespace labels
