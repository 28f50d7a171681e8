// Reads vCards (versions 2.1, 3.0 and 4.0) into list entries: folded lines (a line that
// begins with a blank or a tab continues the one before), quoted-printable values with their
// soft line breaks ("=" at the end of a line), CHARSET=UTF-8 or ISO-8859-1, the escapes
// \\ \; \, \n, and 2.1's bare parameters (TEL;HOME;VOICE:). CRLF, LF and CR line ends.
//
// Of each card (contact_card.h, laid out by card_layout.h): N gives the last name (family
// names) and first name (given and additional names); without N, or with an empty one
// (N:;;;;), the last word of FN is the last name and the rest the first name, unless FN only
// repeats the company, the first value of ORG. Each ADR is an address: its street lines,
// the extended address after the first, a PO box when there is no street, locality, region,
// postal code and country; its kind from TYPE=HOME / WORK or else an X-ABLabel of the same
// group (item1.ADR, item1.X-ABLabel:_$!<Home>!$_). The TELs that are no fax or pager, the
// preferred (TYPE=pref, the lowest PREF=) first. X-LABELS-STATUS:D marks a deleted record
// (lablist export --all).
#pragma once

#include <string_view>
#include <vector>

#include "core/files/list_entry.h"
#include "lablist/card_layout.h"
#include "lablist/contact_card.h"
#include "lablist/text_arena.h"

namespace labels {

// The cards of text, their values views of texts, where what they are made of is kept.
std::vector<ContactCard> ReadVcardContacts(std::string_view text, TextArena& texts, std::vector<Problem>& problems);

struct VcardEntries {
  std::vector<ListEntry> entries;
  std::vector<Problem> problems;
  std::vector<Problem> notes;
};

// The cards laid out by rules.
VcardEntries ReadVcards(std::string_view text, const LayoutRules& rules = {});

}  // namespace labels
