// The reading side of lablist import: a file's bytes to the records they store as, with
// every problem and every note (list_import.h writes them). CSV in any of its dialects
// (csv_layouts.h), in the encodings text_encoding.h finds, vCard (vcard_reader.h) and XLSX
// and ODS spreadsheets (sheet_reader.h) with the same header rows as CSV; each contact laid
// out (card_layout.h) and stored as typing it would store it (list_entry.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/problem.h"
#include "lablist/card_layout.h"
#include "lablist/note_lines.h"
#include "lablist/office_columns.h"
#include "lablist/outside.h"

namespace labels {

enum class ImportFormat { kCsv, kVcard, kXlsx, kOds };

struct ReadRules {
  ImportFormat format = ImportFormat::kCsv;
  std::string encoding;   // empty: found from the bytes
  std::string worksheet;  // of a spreadsheet; empty for the first
  LayoutRules layout;
  StoreRules store;
  bool skip_incomplete = false;         // a contact with no address is left out, not imported with a note
  std::optional<ColumnChoice> columns;  // of CSV or a spreadsheet, as --columns names them
  // Reading stops at the record after this many, or at the problem after this many: the
  // import is refused either way, and a file of millions of rows is never held.
  int64_t most_records = INT64_MAX;
};

struct ImportedRecords {
  explicit ImportedRecords(NoteLines notes) : notes(std::move(notes)) {}

  std::string records;     // the records' bytes, one after another
  std::vector<int> lines;  // the line each record comes from
  std::vector<Problem> problems;
  NoteLines notes;
  int64_t skipped = 0;
  bool cut_short = false;  // more records or problems than ReadRules::most_records
  int64_t shortened = 0;   // values too long for their field, kept as well as they could be

  int64_t count() const { return static_cast<int64_t>(lines.size()); }
};

// Whether the file is vCard: its name ends in .vcf or .vcard, or its text begins BEGIN:VCARD.
bool LooksLikeVcard(const std::string& path, std::string_view bytes);
// The format a file's name and first bytes tell: .xlsx, .ods, vCard, else CSV.
ImportFormat FormatOf(const std::string& path, std::string_view bytes);

// The notes go to notes, a piece of them while a CSV file's rows are read when notes takes
// them as they come: the rows come in the order of their lines.
ImportedRecords ReadImport(std::string bytes, const ReadRules& rules, Outside& outside, NoteLines notes);

// Leaves out each record that is the same person at the same address (contact_match.h) as a
// active record of the list (its bytes, existing) or an earlier record of the import, with a
// note.
void SkipDuplicates(ImportedRecords& imported, std::string_view existing);

}  // namespace labels
