#include "lablist/sheet_xlsx.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "core/text/quoted_value.h"
#include "core/text/upper_case.h"
#include "lablist/sheet_values.h"
#include "lablist/sheet_xml.h"

namespace labels {
namespace {

// The workbook, its relationships and its styles are small parts, read whole; the worksheet
// and its shared strings are streamed (sheet_xml.h).
std::optional<pugi::xml_document> ParsedXml(const SheetZip& zip, const std::string& name) {
  // A missing part and one that does not parse both give nullopt. The document keeps its own copy
  // of the text, so bytes need not outlive this call.
  std::optional<std::string> bytes = zip.Read(name);
  if (!bytes) return std::nullopt;
  std::optional<pugi::xml_document> document(std::in_place);
  if (!document->load_buffer(bytes->data(), bytes->size())) return std::nullopt;
  return document;
}

// "x:row" as "row": some writers give the spreadsheet namespace a prefix.
std::string_view LocalName(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// "B12" gives column 2.
size_t ColumnOfReference(const char* reference) {
  // Letters are digits of base 26 without a zero: "AB12" gives 1 * 26 + 2 = 28, and "XFD1" gives
  // 16384, the last column allowed. A reference that starts with no capital letter gives 0. The
  // loop ends once the limit is passed, so a long run of letters cannot overflow, and the result
  // is still too large to be taken for a column.
  size_t column = 0;
  for (const char* c = reference; *c >= 'A' && *c <= 'Z' && column <= kMostColumns; ++c)
    column = column * 26 + static_cast<size_t>(*c - 'A' + 1);
  return column;
}

// A path of a relationship's target, from the folder of the part that names it.
std::string PartPath(const std::string& folder, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return folder + target;
}

// The targets of a part's relationships by id, and by the last word of their type.
struct Relationships {
  std::map<std::string, std::string> by_id, by_type;
};

Relationships RelationshipsOf(const SheetZip& zip, const std::string& rels, const std::string& folder) {
  Relationships found;
  std::optional<pugi::xml_document> document = ParsedXml(zip, rels);
  // No relationships part means empty maps, which leaves it to the caller to fall back on a
  // default or to report it.
  if (!document) return found;
  for (pugi::xml_node relation : document->document_element().children("Relationship")) {
    std::string type = relation.attribute("Type").value();
    std::string target = PartPath(folder, relation.attribute("Target").value());
    // A repeated id keeps its last target, but a repeated type keeps its first, since emplace does
    // not replace. A type without a slash is taken whole, as rfind's npos plus 1 is 0.
    found.by_id[relation.attribute("Id").value()] = target;
    found.by_type.emplace(type.substr(type.rfind('/') + 1), target);
  }
  return found;
}

// The built-in number formats that are dates, and custom ones whose code has a date part.
bool IsDateFormat(int id, const std::string& code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (code.empty()) return false;
  bool quoted = false;
  for (char c : code) {
    // Quoted text is literal, so the d and y in 0" days" do not make that format a date.
    if (c == '"') quoted = !quoted;
    char lower = Lower(c);
    if (!quoted && (lower == 'y' || lower == 'd' || lower == 'm')) return true;
  }
  return false;
}

// The cell styles (the s attribute) that show a date.
std::set<size_t> DateStyles(const SheetZip& zip, const std::string& path) {
  std::set<size_t> dates;
  std::optional<pugi::xml_document> document = ParsedXml(zip, path);
  if (!document) return dates;
  pugi::xml_node styles = document->document_element();
  std::map<int, std::string> codes;
  for (pugi::xml_node format : styles.child("numFmts").children("numFmt"))
    codes[format.attribute("numFmtId").as_int()] = format.attribute("formatCode").value();
  // A cell's s attribute is the position of an xf within cellXfs, so the count goes up for each
  // xf, whether it shows a date or not.
  size_t index = 0;
  for (pugi::xml_node xf : styles.child("cellXfs").children("xf")) {
    int id = xf.attribute("numFmtId").as_int();
    if (IsDateFormat(id, codes.count(id) ? codes[id] : "")) dates.insert(index);
    ++index;
  }
  return dates;
}

// The workbook's strings, each kept once, one after another in one text.
class SharedStrings : public XmlHandler {
 public:
  size_t size() const { return ends_.size(); }
  // Only the end of each string is kept: "ab", "" and "c" are stored as "abc" with ends 2, 2 and
  // 3, so string 1 runs from 2 to 2 and is empty. The index must be below size(), and the view
  // holds only while no more text is added.
  std::string_view operator[](size_t index) const {
    size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

  // An item's text is its t, or the t of each of its runs (not of the phonetic runs).
  void Start(std::string_view name, const XmlAttributes& /*attributes*/) override {
    name = LocalName(name);
    if (name == "si") in_item_ = true;
    if (name == "rPh") ++phonetic_;
    if (name == "t" && in_item_ && phonetic_ == 0) in_text_ = true;
  }
  void End(std::string_view name) override {
    name = LocalName(name);
    if (name == "t") in_text_ = false;
    if (name == "rPh" && phonetic_ > 0) --phonetic_;
    if (name == "si" && in_item_) {
      // An item with no text is recorded too; without that, the later strings would move down and
      // cells would show their neighbour's text.
      ends_.push_back(text_.size());
      in_item_ = false;
    }
  }
  void Text(std::string_view text) override {
    if (in_text_) text_.append(text);
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;
  bool in_item_ = false, in_text_ = false;
  int phonetic_ = 0;
};

// What the cells need from the rest of the workbook. ReadXlsx fills it before the rows are parsed,
// and WorksheetRows keeps only a reference to it.
struct XlsxBook {
  std::string sheet_name;
  SharedStrings shared;
  std::set<size_t> date_styles;
  bool date1904 = false;
};

// The index of a shared string as a cell holds it: decimal digits only.
std::optional<size_t> IndexOf(std::string_view value) {
  size_t index = 0;
  // from_chars takes neither a sign nor leading blanks for a size_t, and reports a value too large
  // for it. The test on end turns away "12x", where it would stop after 12.
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return index;
}

// The worksheet's rows, each handed on at its end.
class WorksheetRows : public XmlHandler {
 public:
  WorksheetRows(const XlsxBook& book, const SheetRowSink& on_row, std::vector<Problem>& problems)
      : book_(book), on_row_(on_row), problems_(problems) {}

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    name = LocalName(name);
    if (name == "row") {
      const char* numbered = attributes.Find("r");
      long number = numbered ? std::strtol(numbered, nullptr, 10) : 0;
      line_ = number > 0 && number < INT_MAX / 2 ? static_cast<int>(number) : std::min(line_ + 1, INT_MAX / 2);
      row_.line = line_;
      row_.values.clear();
      in_row_ = true;
    } else if (name == "c" && in_row_) {
      const char* reference = attributes.Find("r");
      // A cell without a reference goes right after the last column filled so far: with two values
      // in the row, it gets column 3.
      column_ = reference ? ColumnOfReference(reference) : row_.values.size() + 1;
      const char* type = attributes.Find("t");
      type_ = type ? type : "";
      const char* style = attributes.Find("s");
      style_ = style ? std::strtoul(style, nullptr, 10) : 0;
      value_.clear();
      inline_.clear();
      in_cell_ = true;
    } else if (in_cell_ && name == "v") {
      // From here Text adds to value_ until the element ends. A formula's text goes nowhere, as
      // its element sets no target.
      collecting_ = &value_;
    } else if (in_cell_ && name == "rPh") {
      ++phonetic_;
    } else if (in_cell_ && name == "t" && phonetic_ == 0) {
      // The runs of a rich inline string each come here in turn; inline_ is emptied only at the
      // cell's start, so their texts join up.
      collecting_ = &inline_;
    }
  }
  void End(std::string_view name) override {
    name = LocalName(name);
    if (name == "v" || name == "t") {
      collecting_ = nullptr;
    } else if (name == "rPh" && phonetic_ > 0) {
      --phonetic_;
    } else if (name == "c" && in_cell_) {
      in_cell_ = false;
      // Column 0 comes from a reference without leading capitals. Such a cell is dropped before
      // the resize, so the row's size stays within the limit.
      if (column_ == 0 || column_ > kMostColumns) return;
      // Cells left out of the XML become empty values: a row holding only C3 gets three values,
      // the first two empty. The resize never shrinks the row, so cells may come in any order.
      if (row_.values.size() < column_) row_.values.resize(column_);
      row_.values[column_ - 1] = CellText();
    } else if (name == "row" && in_row_) {
      in_row_ = false;
      // Rows of empty cells alone are not handed on, though they still advance line_. The sink
      // gets row_ itself, which the next row clears and fills again.
      if (std::any_of(row_.values.begin(), row_.values.end(), [](const std::string& value) { return !value.empty(); }))
        done_ = !on_row_(row_);
    }
  }
  void Text(std::string_view text) override {
    if (collecting_) collecting_->append(text);
  }
  bool Done() const override { return done_; }

 private:
  std::string CellText() {
    if (type_ == "s") {
      std::optional<size_t> index = IndexOf(value_);
      if (index && *index < book_.shared.size()) return std::string(book_.shared[*index]);
      std::string what = index ? "shared string " + value_ + " is not in the workbook's " +
                                     std::to_string(book_.shared.size()) + " shared strings"
                               : QuotedValue(value_) + " is no shared string's index (a whole number from 0)";
      // The cell then reads as empty and the row is still handed on, so one pass can report
      // several bad cells.
      problems_.push_back({row_.line, static_cast<int>(column_), "worksheet " + book_.sheet_name + ": " + what});
      return "";
    }
    if (type_ == "inlineStr") return inline_;
    if (type_ == "b") return value_ == "1" ? "TRUE" : "FALSE";
    if (type_ == "str" || type_ == "e" || value_.empty()) return value_;
    if (book_.date_styles.count(style_)) {
      // The floor drops the time of day: 45296.75 gives 45296 - 25569 = 19727 days, which is
      // 2024-01-05. The 1904 system starts 1462 days later, hence 24107. The bound of 1e9 keeps
      // the value within a 32-bit long, and a serial beyond it is written as a number instead.
      double serial = std::strtod(value_.c_str(), nullptr);
      // Serial 25569 is 1970-01-01 in the 1900 system (which counts a 29 February 1900).
      if (std::isfinite(serial) && std::fabs(serial) < 1e9)
        return DateText(static_cast<long>(std::floor(serial)) - (book_.date1904 ? 24107 : 25569));
    }
    return NumberText(value_);
  }

  const XlsxBook& book_;
  const SheetRowSink& on_row_;
  std::vector<Problem>& problems_;
  CsvRow row_;
  int line_ = 0;
  bool in_row_ = false, in_cell_ = false, done_ = false;
  size_t column_ = 0;
  std::string type_;
  unsigned long style_ = 0;
  std::string value_, inline_;
  std::string* collecting_ = nullptr;
  int phonetic_ = 0;
};

struct SheetEntry {
  std::string id;  // of its relationship
  std::string name;
};

// The worksheet: the first of the workbook, or the one named.
std::optional<SheetEntry> SheetOf(const pugi::xml_document& workbook, const std::string& worksheet) {
  for (pugi::xml_node sheet : workbook.document_element().child("sheets").children("sheet")) {
    // The name must match exactly, including its case.
    if (!worksheet.empty() && sheet.attribute("name").value() != worksheet) continue;
    SheetEntry entry{"", sheet.attribute("name").value()};
    for (pugi::xml_attribute attribute : sheet.attributes()) {
      std::string_view name = attribute.name();
      // The id is told by its ending because the prefix is the writer's choice: "r:id" matches and
      // "sheetId" does not. If none is found, the id stays empty.
      if (name.size() > 3 && name.substr(name.size() - 3) == ":id") entry.id = attribute.value();
    }
    return entry;
  }
  return std::nullopt;
}

}  // namespace

void ReadXlsx(const SheetZip& zip, const std::string& worksheet, const SheetRowSink& on_row,
              std::vector<Problem>& problems) {
  auto fail = [&](const std::string& message) { problems.push_back({0, 0, message}); };
  Relationships package = RelationshipsOf(zip, "_rels/.rels", "");
  std::string workbook_path =
      package.by_type.count("officeDocument") ? package.by_type["officeDocument"] : "xl/workbook.xml";
  // The folder keeps its slash: "xl/workbook.xml" gives "xl/", and its relationships are then
  // looked for in "xl/_rels/workbook.xml.rels". A workbook at the archive's root gives an empty
  // folder.
  std::string folder = workbook_path.substr(0, workbook_path.rfind('/') + 1);
  std::optional<pugi::xml_document> workbook = ParsedXml(zip, workbook_path);
  if (!workbook) return fail("no workbook in the file (" + workbook_path + "): it is no XLSX spreadsheet");
  Relationships parts = RelationshipsOf(zip, folder + "_rels/" + workbook_path.substr(folder.size()) + ".rels", folder);
  std::optional<SheetEntry> sheet = SheetOf(*workbook, worksheet);
  if (!sheet) return fail(worksheet.empty() ? "the workbook has no worksheet" : "no worksheet " + worksheet);
  if (!parts.by_id.count(sheet->id)) return fail("the workbook names a worksheet it does not hold");
  XlsxBook book;
  book.sheet_name = sheet->name;
  book.date1904 = workbook->document_element().child("workbookPr").attribute("date1904").as_bool();
  // A workbook need not have shared strings. If the part is named but cannot be read, the table
  // stays empty, and each cell that refers to it is reported instead.
  if (parts.by_type.count("sharedStrings")) {
    XmlOutcome strings = ParseMember(zip, parts.by_type["sharedStrings"], book.shared);
    if (strings.read == XmlRead::kMalformed)
      return fail("the shared strings " + parts.by_type["sharedStrings"] + " are no XML: " + strings.error);
  }
  if (parts.by_type.count("styles")) book.date_styles = DateStyles(zip, parts.by_type["styles"]);
  const std::string& path = parts.by_id[sheet->id];
  WorksheetRows rows(book, on_row, problems);
  // Rows reach on_row while this runs, so the caller may already have taken some when a failure is
  // reported below.
  XmlOutcome read = ParseMember(zip, path, rows);
  if (read.read == XmlRead::kMissing) return fail("the worksheet " + path + " cannot be read");
  if (read.read == XmlRead::kMalformed) return fail("the worksheet " + path + " is no XML: " + read.error);
}

}  // namespace labels
