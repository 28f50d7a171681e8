// How an address book's contact (contact_card.h) is laid out in the record's fields, every
// change said in a note (a problem instead when strict):
//
//   name      the person's last and first names; a contact with none takes its company: it
//             fills the first name and runs on into the last name at a blank, so the
//             label's name line prints it whole ("CORNER BAKERY OF" / "SPRINGFIELD")
//   company   of a contact with a name as well: address 1, above the street, which goes on
//             address 2 with a unit line joined onto it ("12 ELM ST, APT 4") when it fits;
//             else the company is left out, with a note
//   address   one of the contact's addresses (AddressChoice), the note naming the others.
//             In the US (country empty or the US): street on address 1, further lines on
//             address 2, "CITY, REGION" and the zip (zip_reading.h). Elsewhere by the
//             country's format (abroad_layout.h), the country's name in the city state,
//             the zip blank; a country not known as street, "CITY REGION POSTCODE"
//             ("MONTREAL QC H3G 1A1"), the country as written. In a file with no country
//             column a postcode that is no US zip places the address abroad when one
//             country alone has postcodes of its shape (core/postal/postcode_shape.h:
//             "L25 7SA", "H3G 1A1"); else it is left out, with a note
//   name      a title before the first name and a suffix after the last where they fit
//             ("Dr. Maria", "García Jr."), else left out with a note
//   phone     the first phone with a value, split (phone_split.h)
//
// A contact with no address is laid out with a note.
#pragma once

#include <vector>

#include "core/files/list_entry.h"
#include "core/ports/problem.h"
#include "lablist/contact_card.h"

namespace labels {

enum class AddressChoice { kHome, kWork, kFirst };

struct LayoutRules {
  AddressChoice address = AddressChoice::kHome;  // home, then the preferred, then the first
  bool strict = false;
};

struct LaidOut {
  ListEntry entry;
  bool has_address = false;
};

LaidOut LayOutCard(const ContactCard& card, const LayoutRules& rules, std::vector<Problem>& problems,
                   std::vector<Problem>& notes);
// The same into laid, whose room is kept from the card before.
void LayOutCard(const ContactCard& card, const LayoutRules& rules, std::vector<Problem>& problems,
                std::vector<Problem>& notes, LaidOut& laid);

// The lenient reading of a row in lablist's own columns, whose values go in as they are but
// for a ZIP+4, a zip whose leading zero a spreadsheet took off (when the city state ends in
// a US state's code) and a phone that is no 7-digit number.
void MendOwnEntry(ListEntry& entry, bool strict, std::vector<Problem>& problems, std::vector<Problem>& notes);

}  // namespace labels
