// Finding records by what they hold: a text looked for, without regard to case or accents
// ("garcia" finds "GARCÍA", "søren" finds "SOREN"), in the names, addresses, city state,
// zip and phone (area code and number, also together) of every record a list's file holds,
// deleted ones included. Shared by lablist find and the menu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/label_record.h"
#include "core/ports/drives.h"

namespace labels {

struct FoundRecord {
  std::string list;  // "B:LAB.004"
  int64_t number = 0;
  LabelRecord record;
};

// The text as code page 437 bytes (letters the code page lacks transliterated) folded for
// comparison; nothing when it holds a character with no code page 437 form (no record can
// hold it).
std::optional<std::string> FoldedNeedle(std::string_view utf8_text);
// Bytes as typed on the form (code page 437) folded the same way.
std::string FoldedBytes(std::string_view bytes);
bool RecordMatches(const LabelRecord& record, std::string_view folded_needle);

// The lists on drive B (every file named LAB.*), in name order.
std::vector<std::string> ListsOnDriveB(Drives& drives);
std::vector<FoundRecord> FindInLists(Drives& drives, const std::vector<std::string>& lists,
                                     std::string_view folded_needle);

// "B:LAB.004<TAB>12<TAB>active<TAB>SMITH, JOHN<TAB>SPRINGFIELD, IL<TAB>62704" in UTF-8.
std::string FoundLine(const FoundRecord& found);
// "SMITH, JOHN": the last name, then the first name when there is one.
std::string NameOf(const LabelRecord& record);

}  // namespace labels
