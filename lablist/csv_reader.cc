#include "lablist/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/text/byte_words.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Which of the sixteen bytes from at on (fewer at the text's end) are the separator, a
// quote, a CR or a LF: the high bit of each such byte of the two words, compared all at
// once (the compiler's vectors: SSE2 on amd64).
std::array<uint64_t, 2> Stops(std::string_view text, size_t at, char separator) {
  using Bytes16 = char __attribute__((vector_size(16)));
  char padded[16] = {};  // beyond the end, bytes that stop nothing
  const char* bytes = text.data() + at;
  if (at + sizeof padded > text.size()) bytes = static_cast<const char*>(std::memcpy(padded, bytes, text.size() - at));
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  auto stops = (v == separator) | (v == '"') | (v == '\r') | (v == '\n');  // each byte all ones where it stops
  std::array<uint64_t, 2> halves;
  std::memcpy(halves.data(), &stops, sizeof halves);
  return {halves[0] & kEachHighBit, halves[1] & kEachHighBit};
}

// libcsv trims blanks and tabs around unquoted values by default; in RFC 4180 they belong to
// the value, and a name's leading blank is part of what labentry would store.
int NoSpaces(unsigned char) { return 0; }

struct Reader {
  Reader(const std::function<void(const CsvRowView&)>& on_row, std::vector<Problem>& problems)
      : on_row(on_row), problems(problems) {}

  const std::function<void(const CsvRowView&)>& on_row;
  std::vector<Problem>& problems;
  int row_line = 0;
  std::vector<std::string_view> values;  // of the row so far
  // A quoted row's values, which libcsv hands over a value at a time from its own buffer:
  // kept one after another, and their views made when the row ends, the buffer done growing.
  std::string parsed;
  std::vector<size_t> parsed_ends;
  int line = 1;
  bool in_row = false;

  static void OnValue(void* value, size_t size, void* self) {
    auto& reader = *static_cast<Reader*>(self);
    reader.parsed.append(static_cast<const char*>(value), size);
    reader.parsed_ends.push_back(reader.parsed.size());
  }
  static void OnRowEnd(int, void* self) { static_cast<Reader*>(self)->EndParsedRow(); }
  void EndParsedRow() {
    size_t start = 0;
    for (size_t end : parsed_ends) {
      values.push_back(std::string_view(parsed).substr(start, end - start));
      start = end;
    }
    EndRow(parsed);
  }
  void EndRow(std::string_view text) {
    on_row({row_line, values, text});
    Clear();
  }
  void Clear() {
    values.clear();
    parsed.clear();
    parsed_ends.clear();
    in_row = false;
  }
  // A line that begins a row and has no quote is the whole row, its values between the
  // separators: read so without libcsv's byte-by-byte machine, as most lines are, its bytes
  // looked at once. Returns where the next line begins, or npos for a line with a quote
  // (nothing read).
  size_t ReadPlainLine(std::string_view text, size_t start, char separator) {
    size_t value_start = start;
    for (size_t block = start; block < text.size(); block += 16) {
      std::array<uint64_t, 2> halves = Stops(text, block, separator);
      for (size_t half = 0; half < 2; ++half) {
        for (uint64_t stops = halves[half]; stops != 0; stops &= stops - 1) {
          size_t at = block + 8 * half + static_cast<size_t>(std::countr_zero(stops)) / 8;
          char c = text[at];
          if (c == separator) {
            values.emplace_back(text.data() + value_start, at - value_start);
            value_start = at + 1;
          } else if (c == '"') {
            values.clear();
            return std::string_view::npos;
          } else {
            EndPlainLine(text, start, value_start, at);
            return c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
          }
        }
      }
    }
    EndPlainLine(text, start, value_start, text.size());  // the last line, with no end
    return text.size();
  }
  void EndPlainLine(std::string_view text, size_t start, size_t value_start, size_t end) {
    if (end == start) return;  // a blank line gives no row
    values.emplace_back(text.data() + value_start, end - value_start);
    row_line = line;
    EndRow(text.substr(start, end - start));
  }
};

// The end of the line that begins at start: just past its LF, CR or CR LF.
size_t LineEnd(std::string_view text, size_t start) {
  size_t feed = std::min(text.find('\n', start), text.size());
  size_t end = std::min(text.substr(0, feed).find('\r', start), feed);  // a CR alone ends a line too
  if (end == text.size()) return end;
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
  return end + 1;
}

}  // namespace

char SeparatorOf(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text.substr(0, LineEnd(text, 0))) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (tabs > commas && tabs >= semicolons) return '\t';
  return semicolons > commas ? ';' : ',';
}

CsvRowView ViewOf(const CsvRow& row, std::vector<std::string_view>& views) {
  views.assign(row.values.begin(), row.values.end());
  return {row.line, views, std::nullopt};
}

void ReadCsvRows(std::string_view text, char separator, const std::function<void(const CsvRowView&)>& on_row,
                 std::vector<Problem>& problems) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  csv_set_space_func(&parser, NoSpaces);
  Reader reader(on_row, problems);
  for (size_t start = 0; start < text.size(); ++reader.line) {
    if (!reader.in_row) {
      size_t next = reader.ReadPlainLine(text, start, separator);
      if (next != std::string_view::npos) {
        start = next;
        continue;
      }
    }
    size_t end = LineEnd(text, start);
    std::string_view line = text.substr(start, end - start);
    if (!reader.in_row && line.find_first_not_of("\r\n") != std::string_view::npos) {
      reader.in_row = true;
      reader.row_line = reader.line;
    }
    size_t done = csv_parse(&parser, line.data(), line.size(), Reader::OnValue, Reader::OnRowEnd, &reader);
    if (done < line.size()) {
      int column = static_cast<int>(CodePointCount(line.substr(0, done))) + 1;
      std::string message =
          csv_error(&parser) == CSV_EPARSE
              ? "a quote where none may stand (a value with quotes in it must be quoted, its quotes doubled)"
              : csv_strerror(csv_error(&parser));
      reader.problems.push_back({reader.line, column, message});
      csv_fini(&parser, nullptr, nullptr, nullptr);
      reader.Clear();
    }
    start = end;
  }
  // A quoted value still open at the end fails here, before its row is handed on.
  if (csv_fini(&parser, Reader::OnValue, Reader::OnRowEnd, &reader) != 0) {
    reader.problems.push_back({reader.row_line, 0, "a quoted value that begins in this row is never closed"});
  }
  csv_free(&parser);
}

CsvTable ReadCsv(std::string_view text) {
  CsvTable table;
  ReadCsvRows(
      text, SeparatorOf(text),
      [&](const CsvRowView& row) {
        table.rows.push_back({row.line, std::vector<std::string>(row.values.begin(), row.values.end())});
      },
      table.problems);
  return table;
}

}  // namespace labels
