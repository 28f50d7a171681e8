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

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/list_entry.h"
#include "lablist/csv_reader.h"

namespace labels {

enum class CsvLayout { kUnknown, kLablist, kGoogle, kOutlook, kThunderbird };

const char* LayoutNameOf(CsvLayout layout);
CsvLayout LayoutOfHeader(const std::vector<std::string>& header);

// Maps the rows after a header row onto entries, one at a time.
class CsvMapper {
 public:
  // A header of no known layout adds a problem that names the columns lablist's own layout
  // needs; so does an unknown column in lablist's own layout.
  CsvMapper(const std::vector<std::string>& header, int header_line, std::vector<Problem>& problems);
  ~CsvMapper();
  CsvLayout layout() const { return layout_; }
  // The entry of a row, which may take the row's values; false for a row of empty values,
  // which is no entry.
  bool EntryOf(CsvRow& row, ListEntry& entry, std::vector<Problem>& problems) const;

  class Header;  // the column names, found without regard to case

 private:
  CsvLayout layout_;
  std::unique_ptr<Header> header_;
  size_t columns_;
  std::array<std::optional<size_t>, kFieldCount> own_columns_;  // lablist's layout, in column order
};

struct CsvEntries {
  CsvLayout layout = CsvLayout::kUnknown;
  std::vector<ListEntry> entries;
  std::vector<Problem> problems;
};

// The entries of the rows after the header. A header of no known layout is a problem that
// names the columns lablist's own layout needs.
CsvEntries EntriesOfCsv(const CsvTable& table);

}  // namespace labels
