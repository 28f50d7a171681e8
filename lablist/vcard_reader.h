// Reads vCards (versions 2.1, 3.0 and 4.0) into list entries: folded lines (a line that
// begins with a blank or a tab continues the one before), quoted-printable values with their
// soft line breaks ("=" at the end of a line), CHARSET=UTF-8 or ISO-8859-1, the escapes
// \\ \; \, \n, and 2.1's bare parameters (TEL;HOME;VOICE:). CRLF, LF and CR line ends.
//
// Of each card: N gives the last name (family names) and first name (given and additional
// names); without N, the last word of FN is the last name and the rest the first name. One
// ADR (the preferred one: TYPE=pref or the lowest PREF=, else the first) gives address 1 and
// 2 (street lines; the extended address as address 2), "LOCALITY, REGION" and the zip. One
// TEL (the preferred one, else the first that is no fax or pager) gives the area code and
// number (phone_split.h). X-LABELS-STATUS:D marks a deleted record (lablist export --all).
#pragma once

#include <string_view>
#include <vector>

#include "core/list_entry.h"

namespace labels {

struct VcardEntries {
  std::vector<ListEntry> entries;
  std::vector<Problem> problems;
};

VcardEntries ReadVcards(std::string_view text);

}  // namespace labels
