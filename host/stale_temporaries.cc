/*
 * Removes temporaries whose names carry the id of a process that has ended, judging by the name
 * and the process table alone.
 */
#include "host/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace labels {

bool ProcessIsGone(long pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 delivers nothing and only checks the id. EPERM means the process exists, so ESRCH
  // alone counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = name.substr(prefix.size());
    size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    // At most nine digits keep the number within the range of stol and pid_t.
    if (digits == 0 || digits > 9) continue;
    if (digits < rest.size() && rest[digits] != '.' && rest[digits] != '-') continue;
    if (ProcessIsGone(std::stol(std::string(rest.substr(0, digits))))) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace labels
