// What every entry read from an outside file must keep, whatever the bytes were: problems lie
// within the file, and an entry stored without problems exports to texts that store as the
// same record again.
#pragma once

#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/files/list_entry.h"

namespace labels::fuzzing {

inline void CheckEntries(std::string_view bytes, const std::vector<ListEntry>& entries,
                         const std::vector<Problem>& problems) {
  int lines = 1;
  for (char c : bytes) lines += c == '\n' || c == '\r';
  for (const Problem& problem : problems) {
    if (problem.line < 0 || problem.line > lines || problem.message.empty()) std::abort();
  }
  for (const ListEntry& entry : entries) {
    if (entry.line < 1 || entry.line > lines) std::abort();
    std::vector<Problem> found, notes;
    LabelRecord record = StoreEntry(entry, {}, found, notes);
    if (!found.empty()) continue;
    ListEntry exported;
    for (Field field : kColumnOrder) exported[field].text = ExportText(record, field);
    LabelRecord again = StoreEntry(exported, {}, found, notes);
    // A text that ended in blanks comes back without them; nothing else may change.
    for (Field field : kColumnOrder) {
      if (!found.empty() || (ExportText(again, field) != exported[field].text)) std::abort();
    }
  }
}

}  // namespace labels::fuzzing
