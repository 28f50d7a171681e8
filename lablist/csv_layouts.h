// The header rows lablist import knows (its CSV dialects), one row each of the table in
// csv_layouts.cc: the dialect's name, the columns that tell it, and where its values are.
//
//   lablist's own   last_name, first_name, address_1, address_2, city_state, zip,
//                   area_code, phone, status (any order; last_name needed, the rest optional);
//                   with address_1, address_2, city_state and zip also lablist export's
//                   street, city, region, postal_code, country (postal_parts.h), which the
//                   record does not take: a row whose parts are not those its lines give
//                   keeps its lines, with a note (a problem when strict)
//   Google Contacts "First Name" / "Given Name", "Middle Name" / "Additional Name",
//                   "Last Name" / "Family Name", "Organization Name" / "Organization 1 -
//                   Name", "Address 1 - Label" / "Type", "- Street", "- Extended Address",
//                   "- PO Box", "- City", "- Region", "- Postal Code", "- Country" (then
//                   Address 2, 3), "Phone 1 - Value" (then Phone 2, 3); of the values Google
//                   joins with " ::: " the first is taken
//   Outlook         "First Name", "Middle Name", "Last Name", "Company", "Home Street" (2, 3),
//                   "Home City", "Home State", "Home Postal Code", "Home Country/Region" (then
//                   Business, Other), "Primary Phone", "Home Phone", "Business Phone",
//                   "Mobile Phone"
//   Thunderbird     "First Name", "Last Name", "Organization", "Home Address", "Home Address
//   (LibreOffice)   2", "Home City", "Home State", "Home ZipCode", "Home Country" (then Work),
//                   "Home Phone", "Work Phone", "Mobile Number"
//
//   an office's     any other header whose columns office_columns.h knows by their names
//                   (header_names.h), or the columns --columns names; also an address
//                   book's export whose header office_columns.h reads more columns of
//
// Rows of lablist's own columns are entries as they are (card_layout.h's MendOwnEntry);
// the others are contact cards, laid out by card_layout.h. A street of several lines in one
// value gives one line each. Names are matched without regard to case.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/list_entry.h"
#include "lablist/card_layout.h"
#include "lablist/contact_card.h"
#include "lablist/csv_reader.h"
#include "lablist/office_columns.h"
#include "lablist/postal_parts.h"
#include "lablist/text_arena.h"

namespace labels {

enum class CsvLayout { kUnknown, kLablist, kGoogle, kOutlook, kThunderbird, kOffice };

const char* LayoutNameOf(CsvLayout layout);
CsvLayout LayoutOfHeader(const std::vector<std::string>& header);

// A row read: an entry of lablist's own columns, or an address book's card, whose views are
// of the row and of texts, good until the next row.
struct RowContact {
  bool own = false;
  ListEntry entry;
  ContactCard card;
  TextArena texts;
  std::optional<std::array<SourceText, kPostalPartCount>> parts;  // of lablist's own, when given
};

// Maps the rows after a header row (of CSV or of a spreadsheet) onto contacts, one at a time.
class CsvMapper {
 public:
  // A header with no column of a name adds a problem that names its columns and the
  // --columns line that would read them; so does an unknown column in lablist's own layout.
  // The columns of an office's header that are read by no field are named in a note. With a
  // choice (--columns), the columns it names are read, and nothing else; when the choice has
  // no header row, header is empty and the mapper reads every row.
  CsvMapper(const std::vector<std::string>& header, int header_line, std::vector<Problem>& problems,
            std::vector<Problem>& notes, const ColumnChoice* choice = nullptr);
  ~CsvMapper();
  CsvLayout layout() const { return layout_; }
  // The contact of a row, which may view the row's values (good for as long as the row is);
  // false for a row of empty values, which is none.
  bool ContactOf(const CsvRowView& row, RowContact& contact, std::vector<Problem>& problems,
                 std::vector<Problem>& notes) const;

  class Header;  // the column names, found without regard to case
  struct Dialect;
  struct BookPlan;  // where a dialect's values are in the header

 private:
  // The columns of an office's header, or those the choice names, when they are to be read:
  // true then.
  bool TakeOfficeColumns(const std::vector<std::string>& names, int header_line, std::vector<Problem>& problems,
                         std::vector<Problem>& notes, const ColumnChoice* choice);

  CsvLayout layout_;
  const Dialect* dialect_;
  std::unique_ptr<Header> header_;
  std::unique_ptr<BookPlan> plan_;
  std::unique_ptr<OfficeColumns> office_;
  size_t columns_;
  std::array<std::optional<size_t>, kFieldCount> own_columns_;  // lablist's layout, in column order
  std::array<std::optional<size_t>, kPostalPartCount> part_columns_;
  bool reads_parts_ = false;
};

struct CsvEntries {
  CsvLayout layout = CsvLayout::kUnknown;
  std::vector<ListEntry> entries;
  std::vector<Problem> problems;
  std::vector<Problem> notes;
};

// The entries of the rows after the header, laid out by rules.
CsvEntries EntriesOfCsv(const CsvTable& table, const LayoutRules& rules = {}, const ColumnChoice* choice = nullptr);

// A contact as an entry into laid, in the room of the one before: lablist's own mended, a
// card laid out.
void LayOutContact(RowContact& contact, const LayoutRules& rules, std::vector<Problem>& problems,
                   std::vector<Problem>& notes, LaidOut& laid);

}  // namespace labels
