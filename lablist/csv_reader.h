// Reads CSV text (RFC 4180: quoted values with separators, doubled quotes and line breaks in
// them; CRLF, LF or CR line ends; a UTF-8 byte order mark at the start) into rows of values,
// each row with the line it begins on. A line with quotes is parsed by libcsv (Debian
// libcsv-dev), in its strict mode: a stray quote is a problem at its line and column, and
// reading goes on at the next line, so that one pass names every malformed line. A row on
// one line with no quote, most rows, is split at its separators.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/problem.h"

namespace labels {

struct CsvRow {
  int line = 0;  // the line its first value begins on
  std::vector<std::string> values;
};

// A row's values where they are: in the text read (a value with no quote), or in the
// reader's buffer of the row (a quoted one, its quotes undone), or in a CsvRow. Good for as
// long as the call it is handed to.
struct CsvRowView {
  int line = 0;
  std::span<const std::string_view> values;
  // The text all its values lie in, when they lie in one (a CSV line's, or the reader's
  // buffer of a quoted row), so that a search of them all is one search.
  std::optional<std::string_view> text;
};

// The view of a row that holds its values, the views kept in views.
CsvRowView ViewOf(const CsvRow& row, std::vector<std::string_view>& views);

struct CsvTable {
  std::vector<CsvRow> rows;  // the header row first; blank lines give no row
  std::vector<Problem> problems;
};

// The separator of the values, found from the header row (the first line): of ",", ";"
// (European spreadsheets, whose decimal point is a comma) and TAB the one it holds most of,
// outside quotes; "," when it holds none.
char SeparatorOf(std::string_view text);

// Hands each row to on_row as it is read (a whole list need not be held as rows), its values
// looked at in place.
void ReadCsvRows(std::string_view text, char separator, const std::function<void(const CsvRowView&)>& on_row,
                 std::vector<Problem>& problems);
// All the rows at once, the separator found from the header.
CsvTable ReadCsv(std::string_view text);

}  // namespace labels
