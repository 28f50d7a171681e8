// A contact as an address book holds it, before it is laid out as a record (card_layout.h):
// the readers of address-book CSV and vCard fill it, each value with its place in the file.
// Its values are views: of the row read, or of the texts its reader made (text_arena.h),
// good until the reader's next contact.
#pragma once

#include <string>
#include <vector>

#include "core/files/list_entry.h"

namespace labels {

struct PostalAddress {
  std::string kind;                // "home", "work", "other", or "" when the book says none
  bool preferred = false;          // the book marks it so (vCard TYPE=pref, PREF=1)
  std::vector<SourceView> street;  // its lines: the street, a unit, a PO box
  SourceView city, region, postcode, country;

  bool Empty() const;
};

struct ContactCard {
  int line = 0;                     // where the contact begins
  SourceView last, first, company;  // first with any middle names after it
  SourceView title, suffix;         // "Dr.", "Jr.": kept with the name where they fit
  std::vector<PostalAddress> addresses;
  std::vector<SourceView> phones;  // the one to take first
  SourceView status;               // lablist's own X-LABELS-STATUS
  bool country_column = true;      // false: the file has no place for a country
};

}  // namespace labels
