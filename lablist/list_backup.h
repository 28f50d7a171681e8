// The backup a command makes before it changes a list: the list's bytes as read and its
// counter, under the first pair of names free (core/files/list_backup_names.h), so an
// existing backup is never replaced. Each backup is written whole: beside its name, forced
// to the disk and renamed to it, so a full disk leaves no emptied or torn backup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/files/list_backup_names.h"
#include "core/ports/drives.h"
#include "lablist/list_names.h"

namespace labels {

// Writes both backups; returns the line that names them ("B:LAB.004: copied to ..."). Throws
// Failure when every pair of names is taken.
std::string BackUpList(Drives& drives, const ListNames& names, std::string_view list_bytes,
                       const std::optional<std::string>& counter_bytes);

}  // namespace labels
