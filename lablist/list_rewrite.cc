/*
 * Replaces a list's content in two steps: OpenListToRewrite locks and reads it, RewriteList backs
 * up those bytes and swaps in new ones.
 */
#include "lablist/list_rewrite.h"

#include "core/ports/failure.h"
#include "lablist/list_backup.h"

namespace labels {

ListToRewrite OpenListToRewrite(Drives& drives, const ListNames& names) {
  ListToRewrite rewrite{OpenListToAppend(drives, names), ""};
  ListToAppend& list = rewrite.list;
  if (!list.exists) throw Failure(FailureKind::kFileNotFound, names.list);
  if (list.in_use) throw Failure(FailureKind::kFileInUse, names.list);
  rewrite.bytes.resize(list.size);
  rewrite.bytes.resize(list.file->ReadAt(0, rewrite.bytes.data(), rewrite.bytes.size()));
  return rewrite;
}

std::string RewriteList(Drives& drives, const ListNames& names, ListToRewrite& rewrite, std::string_view bytes) {
  // The backup comes first, so a failure here leaves the list untouched.
  std::string line = BackUpList(drives, names, rewrite.bytes, rewrite.list.counter_bytes);
  std::unique_ptr<File> replacement = drives.Open(names.list, OpenMode::kReplace);
  if (!replacement->TryLock()) throw Failure(FailureKind::kFileInUse, names.list);
  replacement->WriteAt(0, bytes);
  replacement->PutInPlace();
  replacement->Close();
  // The old file is closed last, so its lock is held until the replacement, itself locked, has the
  // name.
  rewrite.list.file->Close();
  return line;
}

}  // namespace labels
