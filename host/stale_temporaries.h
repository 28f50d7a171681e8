// Temporary files that a program writes beside a file and renames into its place when the
// file is whole name the process that made them: PREFIX followed by the process id (ended by
// the name's end, '.' or '-'). One left by a process that was killed is removed by the next
// program that writes there; the temporary of a live process, or of one whose life cannot be
// told, is left alone.
#pragma once

#include <string>

namespace labels {

// Removes every entry of folder named PREFIX<pid>... whose process is gone.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix);

// Whether the process with this id has ended (it does not exist any more).
bool ProcessIsGone(long pid);

}  // namespace labels
