// The names of the backup a command makes before it changes a list: the first pair of which
// neither file exists yet, B:LABnnn.BAK for the list and B:nnn.BAK for its counter, then
// B:LABnnn.B01 and B:nnn.B01, and so on to .B99. A name that is the list itself or its
// counter (the counter B:BAK of the list B:BAK.BAK would back up to B:BAK.BAK) is never used.
// lablist writes the backup under these names; the menu names it in its question before.
#pragma once

#include <string>

#include "core/ports/drives.h"

namespace labels {

struct ListBackupNames {
  std::string list;     // "B:LAB004.BAK"
  std::string counter;  // "B:004.BAK"
};

constexpr int kLastBackupGeneration = 99;

// The backup name of a drive file: its name without the dot, cut to 8 characters, ".BAK"
// ("B:LAB.004" gives "B:LAB004.BAK", "B:004" gives "B:004.BAK"); generation n from 1 to 99
// ends in ".Bnn" instead ("B:LAB004.B01").
std::string BackupNameOf(const std::string& name, int generation = 0);

// The first free pair for the list and its counter on drives. Throws Failure when every pair
// of names is taken.
ListBackupNames FreeBackupNames(Drives& drives, const std::string& list, const std::string& counter);

}  // namespace labels
