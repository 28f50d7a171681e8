// The header rows lablist import knows, and how each maps a CSV row onto a ListEntry:
//
//   lablist's own   last_name, first_name, address_1, address_2, city_state, zip,
//                   area_code, phone, status (any order; last_name needed, the rest optional)
//   Google Contacts "First Name" / "Given Name", "Middle Name" / "Additional Name",
//                   "Last Name" / "Family Name", "Address 1 - Street", "Address 1 - Extended
//                   Address", "Address 1 - City", "Address 1 - Region", "Address 1 - Postal
//                   Code" (then Address 2), "Phone 1 - Value" (then Phone 2); of the values
//                   Google joins with " ::: " the first is taken
//   Outlook         "First Name", "Middle Name", "Last Name", "Home Street", "Home Street 2",
//                   "Home City", "Home State", "Home Postal Code" (then Business, Other),
//                   "Primary Phone", "Home Phone", "Business Phone", "Mobile Phone"
//   Thunderbird     "First Name", "Last Name", "Home Address", "Home Address 2", "Home City",
//   (LibreOffice)   "Home State", "Home ZipCode" (then Work), "Home Phone", "Work Phone",
//                   "Mobile Number"
//
// For the address books: the first address with any value is taken; a street of several
// lines gives address 1 and address 2 (further lines join address 2, after ", "); city and
// region become "CITY, REGION"; the first phone with a value is split into area code and
// number (phone_split.h). Names are matched without regard to case.
#pragma once

#include <string>
#include <vector>

#include "lablist/csv_reader.h"
#include "lablist/list_entry.h"

namespace labels {

enum class CsvLayout { kUnknown, kLablist, kGoogle, kOutlook, kThunderbird };

const char* LayoutNameOf(CsvLayout layout);
CsvLayout LayoutOfHeader(const std::vector<std::string>& header);

struct CsvEntries {
  CsvLayout layout = CsvLayout::kUnknown;
  std::vector<ListEntry> entries;
  std::vector<Problem> problems;
};

// The entries of the rows after the header. A header of no known layout is a problem that
// names the columns lablist's own layout needs.
CsvEntries EntriesOfCsv(const CsvTable& table);

}  // namespace labels
