// The columns of a contact list an office made itself (a spreadsheet typed by hand, another
// program's export): each column's part found by its header's name (header_names.h) or
// named with --columns, and each row's values as a contact card (contact_card.h), which
// card_layout.h lays out like an address book's.
//
//   --columns KEY=COLUMN,...   KEY as header_names.h's PartOfKey, COLUMN a header's name (as
//                              the header row has it, matched folded) or a column's number
//                              from 1; "address" may come more than once, a line each.
//                              When every COLUMN is a number, the file has no header row.
//
// A whole name ("Name") fills the card's names when the row has no last or first name
// (name_split.h), with a note; a "City, State Zip" value is split into the city, the state
// and the zip ("Springfield, IL 62704", "Springfield IL 62704", "Springfield, IL").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/problem.h"
#include "lablist/contact_card.h"
#include "lablist/csv_reader.h"
#include "lablist/header_names.h"
#include "lablist/text_arena.h"

namespace labels {

struct ColumnName {
  ContactPart part;
  std::string header;              // the name, when not a number
  std::optional<size_t> position;  // from 0
};

struct ColumnChoice {
  std::vector<ColumnName> columns;
  bool HasHeaderRow() const;
};

// The choice a --columns value says, or nothing and an error that says what is wrong.
std::optional<ColumnChoice> ParseColumnChoice(std::string_view text, std::string& error);

class OfficeColumns {
 public:
  // Every column by its header's name.
  explicit OfficeColumns(const std::vector<std::string>& header);
  // The columns chosen; a header name the row lacks is a problem at header_line.
  OfficeColumns(const ColumnChoice& choice, const std::vector<std::string>& header, int header_line,
                std::vector<Problem>& problems);

  // How many columns have a part; whether a name can be read (a last, first or whole name,
  // or a company).
  size_t Known() const;
  bool ReadsAName() const;
  // The note naming the columns read by no part, if any.
  std::optional<Problem> UnreadNote(const std::vector<std::string>& header, int header_line) const;
  // The problem that refuses a header with no name: the columns found, and the --columns
  // line that reads them.
  static Problem Refusal(const std::vector<std::string>& header, int header_line);

  // The card of a row, its views of the row's values and of the texts it makes, kept in texts.
  ContactCard CardOf(const CsvRowView& row, TextArena& texts, std::vector<Problem>& notes) const;

 private:
  std::vector<std::optional<ContactPart>> parts_;  // by column
};

}  // namespace labels
