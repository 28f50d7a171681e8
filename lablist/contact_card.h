// A contact as an address book holds it, before it is laid out as a record (card_layout.h):
// the readers of address-book CSV and vCard fill it, each value with its place in the file.
#pragma once

#include <string>
#include <vector>

#include "core/files/list_entry.h"

namespace labels {

struct PostalAddress {
  std::string kind;                // "home", "work", "other", or "" when the book says none
  bool preferred = false;          // the book marks it so (vCard TYPE=pref, PREF=1)
  std::vector<SourceText> street;  // its lines: the street, a unit, a PO box
  SourceText city, region, postcode, country;

  bool Empty() const;
};

struct ContactCard {
  int line = 0;                     // where the contact begins
  SourceText last, first, company;  // first with any middle names after it
  SourceText title, suffix;         // "Dr.", "Jr.": kept with the name where they fit
  std::vector<PostalAddress> addresses;
  std::vector<SourceText> phones;  // the one to take first
  SourceText status;               // lablist's own X-LABELS-STATUS
  bool country_column = true;      // false: the file has no place for a country
};

}  // namespace labels
