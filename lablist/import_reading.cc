#include "lablist/import_reading.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>

#include "core/files/label_record.h"
#include "core/postal/contact_match.h"
#include "core/text/upper_case.h"
#include "lablist/csv_layouts.h"
#include "lablist/formula_guard.h"
#include "lablist/sheet_reader.h"
#include "lablist/text_encoding.h"
#include "lablist/vcard_reader.h"

namespace labels {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  std::string lower = Lower(text);
  return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
}

// Counts the line feeds a memchr at a time.
int64_t LineFeeds(std::string_view text) {
  int64_t count = 0;
  for (const char* at = text.data();
       (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at))); ++at)
    ++count;
  return count;
}

// Stores each laid-out contact, or leaves out one with no address when asked; the notes
// go to notes (a contact's, taken from there after it).
class Collector {
 public:
  Collector(const ReadRules& rules, ImportedRecords& imported) : rules_(rules), imported_(imported) {}

  void Add(const LaidOut& laid, std::vector<Problem>& notes) {
    if (!laid.has_address) {
      Problem note{laid.entry.line, 0, "this contact has no address"};
      if (rules_.skip_incomplete) {
        note.message += "; left out (--skip-incomplete)";
        ++imported_.skipped;
      }
      notes.push_back(note);
      if (rules_.skip_incomplete) return;
    }
    imported_.records += StoreEntry(laid.entry, rules_.store, imported_.problems, notes, &imported_.shortened).bytes();
    imported_.lines.push_back(laid.entry.line);
  }

 private:
  const ReadRules& rules_;
  ImportedRecords& imported_;
};

// Rows after a header row, of CSV or a spreadsheet, mapped and stored one at a time: a list
// of thousands is never held as rows or entries. Nothing is reserved ahead by line: a line
// takes room only once it has made a record.
class RowReader {
 public:
  RowReader(const ReadRules& rules, ImportedRecords& imported)
      : rules_(rules), imported_(imported), collector_(rules, imported) {}
  // Whether more rows are wanted.
  bool operator()(CsvRow& row) { return (*this)(ViewOf(row, views_)); }
  bool operator()(const CsvRowView& row) {
    if (imported_.cut_short) return false;
    if (rules_.format == ImportFormat::kCsv) imported_.notes.SettledBefore(row.line);
    const ColumnChoice* choice = rules_.columns ? &*rules_.columns : nullptr;
    if (!mapper_) {
      bool header_row = !choice || choice->HasHeaderRow();
      std::vector<std::string> names;
      if (header_row) names.assign(row.values.begin(), row.values.end());
      mapper_.emplace(names, row.line, imported_.problems, notes_, choice);
      imported_.notes.Take(notes_);
      if (header_row) return true;
    }
    if (mapper_->ContactOf(row, contact_, imported_.problems, notes_)) {
      // The apostrophe lablist export puts before a formula-like value (CSV only).
      if (contact_.own && rules_.format == ImportFormat::kCsv) {
        for (Field field : kColumnOrder) TakeOffFormulaGuard(contact_.entry[field].text);
        if (contact_.parts) {
          for (SourceText& part : *contact_.parts) TakeOffFormulaGuard(part.text);
        }
      }
      LayOutContact(contact_, rules_.layout, imported_.problems, notes_, laid_);
      collector_.Add(laid_, notes_);
    }
    imported_.notes.Take(notes_);
    int64_t problems = static_cast<int64_t>(imported_.problems.size());
    imported_.cut_short = imported_.count() > rules_.most_records || problems > rules_.most_records;
    return !imported_.cut_short;
  }

 private:
  const ReadRules& rules_;
  ImportedRecords& imported_;
  Collector collector_;
  std::optional<CsvMapper> mapper_;
  RowContact contact_;
  LaidOut laid_;
  std::vector<Problem> notes_;           // of the row
  std::vector<std::string_view> views_;  // of a spreadsheet's row
};

}  // namespace

bool LooksLikeVcard(const std::string& path, std::string_view text) {
  if (EndsWith(path, ".vcf") || EndsWith(path, ".vcard")) return true;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  return Upper(text.substr(start, 11)) == "BEGIN:VCARD";
}

ImportFormat FormatOf(const std::string& path, std::string_view bytes) {
  if (std::optional<SheetFormat> sheet = SheetFormatOf(path))
    return *sheet == SheetFormat::kXlsx ? ImportFormat::kXlsx : ImportFormat::kOds;
  return LooksLikeVcard(path, bytes) ? ImportFormat::kVcard : ImportFormat::kCsv;
}

ImportedRecords ReadImport(std::string bytes, const ReadRules& rules, Outside& outside, NoteLines notes) {
  ImportedRecords imported(std::move(notes));
  RowReader rows(rules, imported);
  if (rules.format == ImportFormat::kXlsx || rules.format == ImportFormat::kOds) {
    ReadSheetRows(bytes, rules.format == ImportFormat::kXlsx ? SheetFormat::kXlsx : SheetFormat::kOds, rules.worksheet,
                  std::ref(rows), imported.problems);
    return imported;
  }
  DecodedText decoded = DecodeText(std::move(bytes), rules.encoding, rules.store.strict, outside);
  imported.notes.Take(decoded.notes);
  imported.problems = std::move(decoded.problems);
  if (!imported.problems.empty()) return imported;
  if (rules.format == ImportFormat::kVcard) {
    Collector collector(rules, imported);
    std::vector<Problem> card_notes;
    TextArena texts;
    std::vector<ContactCard> cards = ReadVcardContacts(decoded.text, texts, imported.problems);
    // A record a card at most, its room made once (no list holds more than 32766 records).
    imported.records.reserve(std::min(cards.size(), size_t{32767}) * kRecordLength);
    for (const ContactCard& card : cards) {
      collector.Add(LayOutCard(card, rules.layout, imported.problems, card_notes), card_notes);
      imported.notes.Take(card_notes);
    }
  } else {
    // A record a line at most, its room made once: a large import's records run to megabytes.
    // No list holds more than its counter's 32766 records.
    int64_t lines = LineFeeds(decoded.text) + 1;
    int64_t room = std::min({lines, rules.most_records, int64_t{32767}});
    imported.records.reserve(static_cast<size_t>(room) * kRecordLength);
    imported.notes.Expect(lines, decoded.text.size());
    ReadCsvRows(decoded.text, SeparatorOf(decoded.text), std::ref(rows), imported.problems);
  }
  return imported;
}

void SkipDuplicates(ImportedRecords& imported, std::string_view existing) {
  ContactIndex index;
  for (size_t at = 0; at + kRecordLength <= existing.size(); at += kRecordLength) {
    LabelRecord record(existing.substr(at, kRecordLength));
    if (record.status() == kActive) index.FindOrAdd(ContactOf(record), -static_cast<int64_t>(at / kRecordLength + 1));
  }
  std::string kept;
  kept.reserve(imported.records.size());
  std::vector<int> lines;
  lines.reserve(imported.lines.size());
  for (size_t i = 0; i < imported.lines.size(); ++i) {
    LabelRecord record(std::string_view(imported.records).substr(i * kRecordLength, kRecordLength));
    std::optional<int64_t> first = index.FindOrAdd(ContactOf(record), imported.lines[i]);
    if (!first) {
      kept += record.bytes();
      lines.push_back(imported.lines[i]);
      continue;
    }
    std::string same = *first < 0 ? "record " + std::to_string(-*first) + " of the list"
                                  : "the contact of line " + std::to_string(*first);
    imported.notes.Add(
        {imported.lines[i], 0, "the same person at the same address as " + same + "; left out (--skip-duplicates)"});
    ++imported.skipped;
  }
  imported.records = std::move(kept);
  imported.lines = std::move(lines);
}

}  // namespace labels
