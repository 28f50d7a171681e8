// The backup a command makes before it changes a list: the list's bytes as read to
// B:LABnnn.BAK and its counter to B:nnn.BAK, each written whole (beside the old backup,
// forced to the disk and renamed over it), so a failed backup leaves the last one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/drives.h"
#include "lablist/list_names.h"

namespace labels {

// The backup name of a drive file: its name without the dot, cut to 8 characters, ".BAK"
// ("B:LAB.004" gives "B:LAB004.BAK", "B:004" gives "B:004.BAK").
std::string BackupNameOf(const std::string& name);

// Writes both backups; returns the line that names them ("B:LAB.004: copied to ...").
std::string BackUpList(Drives& drives, const ListNames& names, std::string_view list_bytes,
                       const std::optional<std::string>& counter_bytes);

}  // namespace labels
