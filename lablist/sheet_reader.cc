#include "lablist/sheet_reader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "core/text/upper_case.h"
#include "lablist/sheet_zip.h"

namespace labels {
namespace {

// Rows past this many repeats of one row are not handed on: a table's end is often one row
// "repeated" to the sheet's last line.
constexpr long kMostRepeats = 65536;

// A number as a spreadsheet holds it ("2139", "62704.0", "4.045550165E9") as its digits
// when it is whole, else as written.
std::string NumberText(const std::string& value) {
  char* end = nullptr;
  double number = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || *end != '\0' || !std::isfinite(number)) return value;
  if (number == std::floor(number) && std::fabs(number) < 1e15) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", number);
    return digits;
  }
  return value;
}

// Days from 1970-01-01 as "YYYY-MM-DD" (the civil calendar's rule, proleptic Gregorian).
std::string DateText(long days) {
  long z = days + 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1;
  long m = mp < 10 ? mp + 3 : mp - 9;
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y + (m <= 2), m, d);
  return text;
}

struct Failed {
  std::vector<Problem>& problems;
  void operator()(const std::string& message) const { problems.push_back({0, 0, message}); }
};

std::optional<pugi::xml_document> ParsedXml(const SheetZip& zip, const std::string& name) {
  std::optional<std::string> bytes = zip.Read(name);
  if (!bytes) return std::nullopt;
  std::optional<pugi::xml_document> document(std::in_place);
  if (!document->load_buffer(bytes->data(), bytes->size())) return std::nullopt;
  return document;
}

// --- XLSX -------------------------------------------------------------------------------

// "B12" gives column 2.
size_t ColumnOfReference(const char* reference) {
  size_t column = 0;
  for (const char* c = reference; *c >= 'A' && *c <= 'Z'; ++c) column = column * 26 + static_cast<size_t>(*c - 'A' + 1);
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
  if (!document) return found;
  for (pugi::xml_node relation : document->document_element().children("Relationship")) {
    std::string type = relation.attribute("Type").value();
    std::string target = PartPath(folder, relation.attribute("Target").value());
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
  size_t index = 0;
  for (pugi::xml_node xf : styles.child("cellXfs").children("xf")) {
    int id = xf.attribute("numFmtId").as_int();
    if (IsDateFormat(id, codes.count(id) ? codes[id] : "")) dates.insert(index);
    ++index;
  }
  return dates;
}

// The text of a string item: its t, or the t of each of its runs (not the phonetic ones).
std::string StringItemText(pugi::xml_node item) {
  if (pugi::xml_node t = item.child("t")) return t.child_value();
  std::string text;
  for (pugi::xml_node run : item.children("r")) text += run.child("t").child_value();
  return text;
}

struct XlsxBook {
  std::vector<std::string> shared;
  std::set<size_t> date_styles;
  bool date1904 = false;
};

std::string CellText(pugi::xml_node cell, const XlsxBook& book) {
  std::string type = cell.attribute("t").value();
  std::string value = cell.child("v").child_value();
  if (type == "s") {
    size_t index = static_cast<size_t>(std::strtoul(value.c_str(), nullptr, 10));
    return index < book.shared.size() ? book.shared[index] : "";
  }
  if (type == "inlineStr") return StringItemText(cell.child("is"));
  if (type == "b") return value == "1" ? "TRUE" : "FALSE";
  if (type == "str" || type == "e" || value.empty()) return value;
  if (book.date_styles.count(cell.attribute("s").as_uint())) {
    double serial = std::strtod(value.c_str(), nullptr);
    // Serial 25569 is 1970-01-01 in the 1900 system (which counts a 29 February 1900).
    return DateText(static_cast<long>(std::floor(serial)) - (book.date1904 ? 24107 : 25569));
  }
  return NumberText(value);
}

void ReadXlsxRows(const pugi::xml_document& sheet, const XlsxBook& book, const std::function<void(CsvRow&)>& on_row) {
  CsvRow row;
  int line = 0;
  for (pugi::xml_node xml_row : sheet.document_element().child("sheetData").children("row")) {
    int numbered = xml_row.attribute("r").as_int(0);
    line = numbered > 0 && numbered < INT_MAX / 2 ? numbered : std::min(line + 1, INT_MAX / 2);
    row.line = line;
    row.values.clear();
    for (pugi::xml_node cell : xml_row.children("c")) {
      size_t column = cell.attribute("r") ? ColumnOfReference(cell.attribute("r").value()) : row.values.size() + 1;
      if (column == 0 || column > 16384) continue;
      if (row.values.size() < column) row.values.resize(column);
      row.values[column - 1] = CellText(cell, book);
    }
    if (std::any_of(row.values.begin(), row.values.end(), [](const std::string& value) { return !value.empty(); }))
      on_row(row);
  }
}

// The relationship id of the worksheet: the first of the workbook, or the one named.
std::optional<std::string> SheetId(const pugi::xml_document& workbook, const std::string& worksheet) {
  for (pugi::xml_node sheet : workbook.document_element().child("sheets").children("sheet")) {
    if (!worksheet.empty() && sheet.attribute("name").value() != worksheet) continue;
    for (pugi::xml_attribute attribute : sheet.attributes()) {
      std::string_view name = attribute.name();
      if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return std::string(attribute.value());
    }
    return "";
  }
  return std::nullopt;
}

void ReadXlsx(const SheetZip& zip, const std::string& worksheet, const std::function<void(CsvRow&)>& on_row,
              const Failed& fail) {
  Relationships package = RelationshipsOf(zip, "_rels/.rels", "");
  std::string workbook_path =
      package.by_type.count("officeDocument") ? package.by_type["officeDocument"] : "xl/workbook.xml";
  std::string folder = workbook_path.substr(0, workbook_path.rfind('/') + 1);
  std::optional<pugi::xml_document> workbook = ParsedXml(zip, workbook_path);
  if (!workbook) return fail("no workbook in the file (" + workbook_path + "): it is no XLSX spreadsheet");
  Relationships parts = RelationshipsOf(zip, folder + "_rels/" + workbook_path.substr(folder.size()) + ".rels", folder);
  std::optional<std::string> id = SheetId(*workbook, worksheet);
  if (!id) return fail(worksheet.empty() ? "the workbook has no worksheet" : "no worksheet " + worksheet);
  if (!parts.by_id.count(*id)) return fail("the workbook names a worksheet it does not hold");
  XlsxBook book;
  book.date1904 = workbook->document_element().child("workbookPr").attribute("date1904").as_bool();
  std::optional<pugi::xml_document> strings;
  if (parts.by_type.count("sharedStrings")) strings = ParsedXml(zip, parts.by_type["sharedStrings"]);
  if (strings) {
    for (pugi::xml_node item : strings->document_element().children("si")) book.shared.push_back(StringItemText(item));
  }
  if (parts.by_type.count("styles")) book.date_styles = DateStyles(zip, parts.by_type["styles"]);
  std::optional<pugi::xml_document> sheet = ParsedXml(zip, parts.by_id[*id]);
  if (!sheet) return fail("the worksheet " + parts.by_id[*id] + " cannot be read");
  ReadXlsxRows(*sheet, book, on_row);
}

// --- ODS --------------------------------------------------------------------------------

void AppendText(pugi::xml_node node, std::string& text) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (std::string_view(child.name()) == "text:s") {
      text.append(child.attribute("text:c") ? child.attribute("text:c").as_uint() : 1, ' ');
    } else if (std::string_view(child.name()) == "text:tab") {
      text += '\t';
    } else if (std::string_view(child.name()) == "text:line-break") {
      text += '\n';
    } else if (child.type() == pugi::node_element && std::string_view(child.name()) != "office:annotation") {
      AppendText(child, text);
    }
  }
}

std::string OdsCellText(pugi::xml_node cell) {
  std::string type = cell.attribute("office:value-type").value();
  if (type == "float" || type == "percentage" || type == "currency")
    return NumberText(cell.attribute("office:value").value());
  if (type == "date") return cell.attribute("office:date-value").value();
  if (type == "boolean") return cell.attribute("office:boolean-value").as_bool() ? "TRUE" : "FALSE";
  std::string text;
  for (pugi::xml_node paragraph : cell.children("text:p")) {
    if (!text.empty()) text += '\n';
    AppendText(paragraph, text);
  }
  return text;
}

// The rows of a table, also those inside row groups and header rows.
void ReadOdsRows(pugi::xml_node parent, int& line, const std::function<void(CsvRow&)>& on_row, CsvRow& row) {
  for (pugi::xml_node node : parent.children()) {
    std::string_view name = node.name();
    if (name == "table:table-row-group" || name == "table:table-header-rows" || name == "table:table-rows") {
      ReadOdsRows(node, line, on_row, row);
      continue;
    }
    if (name != "table:table-row") continue;
    long long repeated = std::max(1LL, node.attribute("table:number-rows-repeated").as_llong(1));
    row.values.clear();
    size_t filled = 0;  // the values up to the last that is not empty
    for (pugi::xml_node cell : node.children()) {
      std::string_view cell_name = cell.name();
      if (cell_name != "table:table-cell" && cell_name != "table:covered-table-cell") continue;
      unsigned long long repeat = std::max(1ULL, cell.attribute("table:number-columns-repeated").as_ullong(1));
      std::string text = OdsCellText(cell);
      if (text.empty()) {
        row.values.resize(std::min<unsigned long long>(row.values.size() + repeat, 16384));
        continue;
      }
      for (unsigned long long i = 0; i < repeat && row.values.size() < 16384; ++i) row.values.push_back(text);
      filled = row.values.size();
    }
    row.values.resize(filled);
    int first_line = line + 1;
    line = static_cast<int>(std::min<long long>(line + std::min(repeated, 1LL << 24), INT_MAX / 2));
    if (filled == 0) continue;
    for (long long i = 0; i < std::min<long long>(repeated, kMostRepeats); ++i) {
      CsvRow copy = row;  // the reader may take the values
      copy.line = first_line + static_cast<int>(i);
      on_row(copy);
    }
  }
}

void ReadOds(const SheetZip& zip, const std::string& worksheet, const std::function<void(CsvRow&)>& on_row,
             const Failed& fail) {
  std::optional<pugi::xml_document> content = ParsedXml(zip, "content.xml");
  if (!content) return fail("no content.xml in the file: it is no ODS spreadsheet");
  pugi::xml_node spreadsheet = content->document_element().child("office:body").child("office:spreadsheet");
  pugi::xml_node chosen;
  for (pugi::xml_node table : spreadsheet.children("table:table")) {
    if (worksheet.empty() || table.attribute("table:name").value() == worksheet) {
      chosen = table;
      break;
    }
  }
  if (!chosen) return fail(worksheet.empty() ? "the spreadsheet has no table" : "no worksheet " + worksheet);
  int line = 0;
  CsvRow row;
  ReadOdsRows(chosen, line, on_row, row);
}

}  // namespace

std::optional<SheetFormat> SheetFormatOf(const std::string& path) {
  std::string lower = Lower(path);
  auto ends_with = [&](std::string_view end) {
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
  };
  if (ends_with(".xlsx")) return SheetFormat::kXlsx;
  if (ends_with(".ods")) return SheetFormat::kOds;
  return std::nullopt;
}

void ReadSheetRows(std::string_view bytes, SheetFormat format, const std::string& worksheet,
                   const std::function<void(CsvRow&)>& on_row, std::vector<Problem>& problems) {
  Failed fail{problems};
  std::unique_ptr<SheetZip> zip = SheetZip::Open(bytes);
  if (!zip)
    return fail(std::string("the file is no ") + (format == SheetFormat::kXlsx ? "XLSX" : "ODS") +
                " spreadsheet (not a ZIP archive)");
  if (format == SheetFormat::kXlsx) {
    ReadXlsx(*zip, worksheet, on_row, fail);
  } else {
    ReadOds(*zip, worksheet, on_row, fail);
  }
}

}  // namespace labels
