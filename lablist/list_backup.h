// The backup a command makes before it changes a list: the list's bytes as read and its
// counter, to the first pair of names of which neither file exists yet, B:LABnnn.BAK and
// B:nnn.BAK, then B:LABnnn.B01 and B:nnn.B01, and so on to .B99. An existing backup is never
// replaced, and a name that is the list itself or its counter (the counter B:BAK of the list
// B:BAK.BAK would back up to B:BAK.BAK) is never used. Each backup is written whole: beside
// its name, forced to the disk and renamed to it, so a full disk leaves no emptied or torn
// backup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ports/drives.h"
#include "lablist/list_names.h"

namespace labels {

// The backup name of a drive file: its name without the dot, cut to 8 characters, ".BAK"
// ("B:LAB.004" gives "B:LAB004.BAK", "B:004" gives "B:004.BAK"); generation n from 1 to 99
// ends in ".Bnn" instead ("B:LAB004.B01").
std::string BackupNameOf(const std::string& name, int generation = 0);

// Writes both backups; returns the line that names them ("B:LAB.004: copied to ..."). Throws
// Failure when every pair of names is taken.
std::string BackUpList(Drives& drives, const ListNames& names, std::string_view list_bytes,
                       const std::optional<std::string>& counter_bytes);

}  // namespace labels
