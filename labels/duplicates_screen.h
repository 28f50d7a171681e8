// The menu's duplicates: lablist duplicates' groups one at a time, their records side by side
// (three to a page), each marked KEEP or DELETE by its letter, the first of a group kept and
// the others deleted unless changed; a group keeps one record at least. Nothing is written
// until the last question, DELETE N RECORDS Y OR N, whose yes runs lablist duplicates
// --delete --keep-records with the records kept. Households are shown the same way, and
// never deleted.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ports/platform.h"
#include "labels/menu_host.h"

namespace labels {

// The groups of lablist duplicates' report: blocks of lines "NNNNN  ...", separated by an
// empty line.
std::vector<std::vector<int64_t>> DuplicateGroupsOf(std::string_view report);

void ShowDuplicatesScreen(Platform& platform, MenuHost& host);

}  // namespace labels
