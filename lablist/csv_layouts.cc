#include "lablist/csv_layouts.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/text/byte_words.h"
#include "core/text/quoted_value.h"
#include "core/text/upper_case.h"
#include "lablist/duplicate_columns.h"

namespace labels {
namespace {

// The columns of one address, each named by its first name the header has.
struct AddressColumns {
  const char* kind;  // a column whose value says "Home", "Work" ..., or a fixed kind "=home"
  std::vector<const char*> street;
  const char* city;
  const char* region;
  const char* postal_code;
  std::vector<const char*> country;
};

struct BookColumns {
  std::vector<const char*> last;
  std::vector<const char*> first;
  std::vector<const char*> middle;
  std::vector<const char*> title;
  std::vector<const char*> suffix;
  std::vector<const char*> company;
  std::vector<AddressColumns> addresses;
  std::vector<const char*> phones;
};

// A column name made up at run time, kept for as long as the table is.
const char* Kept(std::string name) {
  static std::deque<std::string> names;
  names.push_back(std::move(name));
  return names.back().c_str();
}

AddressColumns GoogleAddress(int n) {
  std::string prefix = "Address " + std::to_string(n) + " - ";
  return {Kept(prefix + "Label"),  // "Type" in the older header
          {Kept(prefix + "Street"), Kept(prefix + "Extended Address"), Kept(prefix + "PO Box")},
          Kept(prefix + "City"),
          Kept(prefix + "Region"),
          Kept(prefix + "Postal Code"),
          {Kept(prefix + "Country")}};
}

AddressColumns OfficeAddress(const char* kind, const std::string& part) {
  return {Kept(std::string("=") + kind), {Kept(part + " Street"), Kept(part + " Street 2"), Kept(part + " Street 3")},
          Kept(part + " City"),          Kept(part + " State"),
          Kept(part + " Postal Code"),   {Kept(part + " Country/Region"), Kept(part + " Country")}};
}

}  // namespace

// One dialect: what it is called, the columns any one of which tells it (tried in the
// table's order), and where its values are (none for lablist's own columns).
struct CsvMapper::Dialect {
  CsvLayout layout;
  const char* name;
  std::vector<const char*> telling;
  std::optional<BookColumns> book;
  bool first_of_list = false;  // a value may hold several joined by " ::: "; the first counts
};

namespace {

using Column = std::optional<size_t>;

// The columns of one address in the header, found once.
struct AddressPlan {
  std::string fixed_kind;  // the dialect's kind of the address, or empty when a column tells it
  Column kind, type;       // the column that tells the kind, and the older header's "Type" after it
  std::vector<size_t> street;
  Column city, region, postcode;
  std::vector<size_t> country;
};

}  // namespace

// A dialect's columns as the header has them, found once: each list the columns of its names
// that are there, in the names' order.
struct CsvMapper::BookPlan {
  std::vector<size_t> last, first, middle, title, suffix, company, phones;
  std::vector<AddressPlan> addresses;
};

namespace {

const std::vector<CsvMapper::Dialect>& Dialects() {
  static const std::vector<CsvMapper::Dialect> dialects = {
      {CsvLayout::kLablist, "lablist", {"last_name"}, std::nullopt},
      {CsvLayout::kThunderbird,
       "Thunderbird",
       {"Home ZipCode", "Work ZipCode"},
       BookColumns{
           {"Last Name"},
           {"First Name"},
           {},
           {},
           {},
           {"Organization"},
           {{"=home", {"Home Address", "Home Address 2"}, "Home City", "Home State", "Home ZipCode", {"Home Country"}},
            {"=work", {"Work Address", "Work Address 2"}, "Work City", "Work State", "Work ZipCode", {"Work Country"}}},
           {"Home Phone", "Work Phone", "Mobile Number"}}},
      {CsvLayout::kOutlook,
       "Outlook",
       {"Home Street", "Business Street"},
       BookColumns{{"Last Name"},
                   {"First Name"},
                   {"Middle Name"},
                   {"Title"},
                   {"Suffix"},
                   {"Company"},
                   {OfficeAddress("home", "Home"), OfficeAddress("work", "Business"), OfficeAddress("other", "Other")},
                   {"Primary Phone", "Home Phone", "Business Phone", "Mobile Phone", "Other Phone"}}},
      {CsvLayout::kGoogle,
       "Google Contacts",
       {"Address 1 - Street", "Phone 1 - Value", "Given Name", "Family Name", "Organization Name",
        "Organization 1 - Name"},
       BookColumns{{"Last Name", "Family Name"},
                   {"First Name", "Given Name"},
                   {"Middle Name", "Additional Name"},
                   {"Name Prefix"},
                   {"Name Suffix"},
                   {"Organization Name", "Organization 1 - Name"},
                   {GoogleAddress(1), GoogleAddress(2), GoogleAddress(3)},
                   {"Phone 1 - Value", "Phone 2 - Value", "Phone 3 - Value"}},
       true},
  };
  return dialects;
}

std::string Folded(std::string_view name) {
  size_t first = name.find_first_not_of(' ');
  size_t last = name.find_last_not_of(' ');
  return Lower(first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1));
}

}  // namespace

class CsvMapper::Header {
 public:
  explicit Header(const std::vector<std::string>& names) {
    for (const std::string& name : names) folded_.push_back(Folded(name));
  }
  // The column index of a name, if the header has it. Looked up once per name, as every
  // row asks for the same few.
  std::optional<size_t> Find(std::string_view name) const {
    auto known = found_.find(name);
    if (known != found_.end()) return known->second;
    std::optional<size_t> column;
    auto it = std::find(folded_.begin(), folded_.end(), Folded(name));
    if (it != folded_.end()) column = static_cast<size_t>(it - folded_.begin());
    found_.emplace(std::string(name), column);
    return column;
  }
  // The same for a name of the dialect table, whose text lives as long as the program: found
  // by its address, without comparing texts, as every row asks for some thirty names.
  std::optional<size_t> FindKept(const char* name) const {
    auto known = kept_.find(name);
    if (known != kept_.end()) return known->second;
    std::optional<size_t> column = Find(name);
    kept_.emplace(name, column);
    return column;
  }
  bool Has(std::string_view name) const { return Find(name).has_value(); }
  const std::vector<std::string>& names() const { return folded_; }

 private:
  std::vector<std::string> folded_;
  mutable std::map<std::string, std::optional<size_t>, std::less<>> found_;
  mutable std::unordered_map<const char*, std::optional<size_t>> kept_;
};

namespace {

using Header = CsvMapper::Header;
using BookPlan = CsvMapper::BookPlan;

std::vector<size_t> ColumnsOf(const Header& header, const std::vector<const char*>& names) {
  std::vector<size_t> columns;
  for (const char* name : names) {
    if (Column column = header.FindKept(name)) columns.push_back(*column);
  }
  return columns;
}

BookPlan PlanOf(const BookColumns& book, const Header& header) {
  BookPlan plan{ColumnsOf(header, book.last),   ColumnsOf(header, book.first),
                ColumnsOf(header, book.middle), ColumnsOf(header, book.title),
                ColumnsOf(header, book.suffix), ColumnsOf(header, book.company),
                ColumnsOf(header, book.phones), {}};
  for (const AddressColumns& columns : book.addresses) {
    AddressPlan address;
    std::string_view kind = columns.kind;
    if (kind.starts_with('=')) {
      address.fixed_kind = kind.substr(1);
    } else {
      address.kind = header.FindKept(columns.kind);
      if (kind.ends_with("Label")) address.type = header.Find(std::string(kind.substr(0, kind.size() - 5)) + "Type");
    }
    address.street = ColumnsOf(header, columns.street);
    address.city = header.FindKept(columns.city);
    address.region = header.FindKept(columns.region);
    address.postcode = header.FindKept(columns.postal_code);
    address.country = ColumnsOf(header, columns.country);
    plan.addresses.push_back(std::move(address));
  }
  return plan;
}

// The first of the values joined by " ::: ", found from its colons (a value has few).
std::string_view FirstOfList(std::string_view value) {
  if (value.size() < 5) return value;  // too short for " ::: "
  for (size_t colon = FindByte(value, ':', 1); colon != std::string_view::npos;
       colon = FindByte(value, ':', colon + 1)) {
    if (value.substr(colon - 1, 5) == " ::: ") return value.substr(0, colon - 1);
  }
  return value;
}

// A row's values by their columns.
class RowValues {
 public:
  // A row none of whose values holds a colon holds no list: found with one search where its
  // values lie in one text.
  RowValues(const CsvRowView& row, bool first_of_list)
      : row_(row), first_of_list_(first_of_list && (!row.text || row.text->find(':') != std::string_view::npos)) {}

  std::string_view TextAt(Column column) const {
    if (!column || *column >= row_.values.size()) return {};
    std::string_view value = row_.values[*column];
    return first_of_list_ ? FirstOfList(value) : value;
  }
  // Whether TextAt is not empty, found without looking for the end of a list's first value.
  bool Given(Column column) const {
    if (!column || *column >= row_.values.size()) return false;
    std::string_view value = row_.values[*column];
    return !value.empty() && !(first_of_list_ && value.starts_with(" ::: "));
  }
  // The text into value with its place; an empty value has none.
  void Take(Column column, SourceView& value) const {
    value.text = TextAt(column);
    value.line = row_.line;
    value.column = column && *column < row_.values.size() ? static_cast<int>(*column) + 1 : 0;
    value.character_column = false;
  }
  // The first of the columns whose value is not empty.
  void TakeFirst(const std::vector<size_t>& columns, SourceView& value) const {
    for (size_t column : columns) {
      if (column < row_.values.size() && !row_.values[column].empty()) return Take(column, value);
    }
    Take(std::nullopt, value);
  }
  int line() const { return row_.line; }

 private:
  const CsvRowView& row_;
  bool first_of_list_;
};

// The next of the values in use, kept with its room from an earlier row.
SourceView& NextValue(std::vector<SourceView>& values, size_t& used) {
  if (used == values.size()) values.emplace_back();
  return values[used++];
}

// A column's lines, each with the value's place.
void AddLines(const RowValues& row, size_t column, std::vector<SourceView>& lines, size_t& used) {
  std::string_view text = row.TextAt(column);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end > start) {
      SourceView& line = NextValue(lines, used);
      line.text = text.substr(start, end - start);
      line.line = row.line();
      line.column = static_cast<int>(column) + 1;
      line.character_column = false;
    }
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

void TakeKind(const RowValues& row, const AddressPlan& plan, std::string& kind) {
  kind.clear();
  if (!plan.fixed_kind.empty()) {
    kind = plan.fixed_kind;
    return;
  }
  std::string_view label = row.TextAt(plan.kind);
  if (label.empty()) label = row.TextAt(plan.type);
  for (char c : label) {
    if (c >= 'A' && c <= 'Z') kind += static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') kind += c;
  }
}

bool HasAny(const RowValues& row, const AddressPlan& plan) {
  auto given = [&](Column column) { return row.Given(column); };
  return std::any_of(plan.street.begin(), plan.street.end(), given) || given(plan.city) || given(plan.region) ||
         given(plan.postcode) || std::any_of(plan.country.begin(), plan.country.end(), given);
}

// The card of a row, made in the room of the one before; a first name with a middle name
// after it is joined in texts.
void FillCard(const BookPlan& plan, const RowValues& row, ContactCard& card, TextArena& texts) {
  card.line = row.line();
  row.TakeFirst(plan.last, card.last);
  row.TakeFirst(plan.first, card.first);
  row.TakeFirst(plan.middle, card.title);  // the middle name, for a moment
  if (card.first.text.empty() && !card.title.text.empty()) {
    std::swap(card.first, card.title);
  } else if (!card.title.text.empty()) {
    std::string& joined = texts.Next();
    joined.append(card.first.text).append(" ").append(card.title.text);
    card.first.text = joined;
  }
  row.TakeFirst(plan.title, card.title);
  row.TakeFirst(plan.suffix, card.suffix);
  row.TakeFirst(plan.company, card.company);
  size_t addresses = 0;
  for (const AddressPlan& columns : plan.addresses) {
    if (!HasAny(row, columns)) continue;  // most rows fill one address of the three
    if (addresses == card.addresses.size()) card.addresses.emplace_back();
    PostalAddress& address = card.addresses[addresses++];
    TakeKind(row, columns, address.kind);
    address.preferred = false;
    size_t lines = 0;
    for (size_t street : columns.street) AddLines(row, street, address.street, lines);
    address.street.resize(lines);
    row.Take(columns.city, address.city);
    row.Take(columns.region, address.region);
    row.Take(columns.postcode, address.postcode);
    row.TakeFirst(columns.country, address.country);
  }
  card.addresses.resize(addresses);
  size_t phones = 0;
  for (size_t phone : plan.phones) {
    if (!row.Given(phone)) continue;
    row.Take(phone, NextValue(card.phones, phones));
  }
  card.phones.resize(phones);
  card.status = {};
  card.country_column = true;
}

bool IsBlankRow(const CsvRowView& row) {
  return std::all_of(row.values.begin(), row.values.end(), [](std::string_view value) { return value.empty(); });
}

}  // namespace

// How many columns of the header a dialect reads.
size_t ColumnsRead(const CsvMapper::Dialect& dialect, const CsvMapper::Header& header) {
  if (!dialect.book) return 0;
  const BookColumns& book = *dialect.book;
  std::vector<const char*> names;
  for (const auto* list :
       {&book.last, &book.first, &book.middle, &book.title, &book.suffix, &book.company, &book.phones})
    names.insert(names.end(), list->begin(), list->end());
  for (const AddressColumns& address : book.addresses) {
    names.insert(names.end(), address.street.begin(), address.street.end());
    names.insert(names.end(), address.country.begin(), address.country.end());
    names.insert(names.end(), {address.city, address.region, address.postal_code});
  }
  std::vector<size_t> columns;
  for (const char* name : names) {
    std::optional<size_t> column = header.FindKept(name);
    if (column && std::find(columns.begin(), columns.end(), *column) == columns.end()) columns.push_back(*column);
  }
  return columns.size();
}

const char* LayoutNameOf(CsvLayout layout) {
  if (layout == CsvLayout::kOffice) return "named columns";
  for (const CsvMapper::Dialect& dialect : Dialects()) {
    if (dialect.layout == layout) return dialect.name;
  }
  return "unknown";
}

CsvLayout LayoutOfHeader(const std::vector<std::string>& names) {
  CsvMapper::Header header(names);
  for (const CsvMapper::Dialect& dialect : Dialects()) {
    if (std::any_of(dialect.telling.begin(), dialect.telling.end(), [&](const char* name) { return header.Has(name); }))
      return dialect.layout;
  }
  return CsvLayout::kUnknown;
}

CsvMapper::CsvMapper(const std::vector<std::string>& names, int header_line, std::vector<Problem>& problems,
                     std::vector<Problem>& notes, const ColumnChoice* choice)
    : layout_(choice ? CsvLayout::kOffice : LayoutOfHeader(names)),
      dialect_(nullptr),
      header_(std::make_unique<Header>(names)),
      columns_(choice && !choice->HasHeaderRow() ? std::string::npos : names.size()) {
  for (const Dialect& dialect : Dialects()) {
    if (dialect.layout == layout_) dialect_ = &dialect;
  }
  if (TakeOfficeColumns(names, header_line, problems, notes, choice)) return;
  if (dialect_ && dialect_->book) plan_ = std::make_unique<BookPlan>(PlanOf(*dialect_->book, *header_));
  if (layout_ == CsvLayout::kLablist) {
    for (size_t i = 0; i < kColumnOrder.size(); ++i) own_columns_[i] = header_->Find(ColumnNameOf(kColumnOrder[i]));
    // The postal parts are checked against the lines, so they are read only beside them all.
    bool has_lines = std::all_of(kAddressLineFields.begin(), kAddressLineFields.end(),
                                 [&](Field field) { return header_->Has(ColumnNameOf(field)); });
    for (size_t i = 0; i < kPostalPartCount; ++i) {
      part_columns_[i] = header_->Find(kPostalPartColumns[i]);
      reads_parts_ = reads_parts_ || (has_lines && part_columns_[i]);
    }
    AddDuplicateColumnProblems(header_->names(), header_line, problems);
    for (size_t column = 0; column < columns_; ++column) {
      const std::string& name = header_->names()[column];
      bool known = std::any_of(kColumnOrder.begin(), kColumnOrder.end(),
                               [&](Field field) { return name == ColumnNameOf(field); });
      bool part = std::find(kPostalPartColumns.begin(), kPostalPartColumns.end(), name) != kPostalPartColumns.end();
      if (part && !has_lines) {
        problems.push_back({header_line, static_cast<int>(column) + 1,
                            QuotedValue(names[column]) +
                                " is a column of lablist's layout only beside address_1, address_2, city_state and "
                                "zip, the lines it is checked against"});
      } else if (!known && !part) {
        problems.push_back({header_line, static_cast<int>(column) + 1,
                            QuotedValue(names[column]) + " is not a column of lablist's layout"});
      }
    }
  }
}

bool CsvMapper::TakeOfficeColumns(const std::vector<std::string>& names, int header_line,
                                  std::vector<Problem>& problems, std::vector<Problem>& notes,
                                  const ColumnChoice* choice) {
  if (choice) {
    size_t problems_before = problems.size();
    office_ = std::make_unique<OfficeColumns>(*choice, names, header_line, problems);
    if (problems.size() > problems_before) {
      office_.reset();  // no row is read by columns that are not there
    } else if (choice->HasHeaderRow()) {
      if (std::optional<Problem> note = office_->UnreadNote(names, header_line)) notes.push_back(*note);
    }
    return true;
  }
  if (layout_ == CsvLayout::kUnknown || (dialect_ && dialect_->book)) {
    auto office = std::make_unique<OfficeColumns>(names);
    if (layout_ == CsvLayout::kUnknown || office->Known() > ColumnsRead(*dialect_, *header_)) {
      layout_ = CsvLayout::kOffice;
      dialect_ = nullptr;
      office_ = std::move(office);
      if (!office_->ReadsAName()) {
        problems.push_back(OfficeColumns::Refusal(names, header_line));
        office_.reset();
      } else if (std::optional<Problem> note = office_->UnreadNote(names, header_line)) {
        notes.push_back(*note);
      }
      return true;
    }
  }
  return false;
}

CsvMapper::~CsvMapper() = default;

bool CsvMapper::ContactOf(const CsvRowView& row, RowContact& contact, std::vector<Problem>& problems,
                          std::vector<Problem>& notes) const {
  if ((!dialect_ && !office_) || IsBlankRow(row)) return false;
  contact.texts.Clear();
  for (size_t column = columns_; column < row.values.size(); ++column) {  // none without a header
    if (!row.values[column].empty()) {
      problems.push_back({row.line, static_cast<int>(column) + 1, "a value beyond the last column of the header"});
      break;
    }
  }
  if (office_) {
    contact.own = false;
    contact.card = office_->CardOf(row, contact.texts, notes);
    return true;
  }
  contact.own = !dialect_->book;
  if (dialect_->book) {
    FillCard(*plan_, RowValues(row, dialect_->first_of_list), contact.card, contact.texts);
    return true;
  }
  auto take = [&](std::optional<size_t> column, SourceText& value) {
    value.line = row.line;
    value.column = column ? static_cast<int>(*column) + 1 : 0;
    value.character_column = false;
    if (column && *column < row.values.size()) {
      value.text.assign(row.values[*column]);
    } else {
      value.text.clear();
    }
  };
  ListEntry& entry = contact.entry;
  entry.line = row.line;
  for (size_t i = 0; i < kColumnOrder.size(); ++i) take(own_columns_[i], entry[kColumnOrder[i]]);
  if (reads_parts_) {
    if (!contact.parts) contact.parts.emplace();
    for (size_t i = 0; i < kPostalPartCount; ++i) take(part_columns_[i], (*contact.parts)[i]);
  } else {
    contact.parts.reset();
  }
  return true;
}

void LayOutContact(RowContact& contact, const LayoutRules& rules, std::vector<Problem>& problems,
                   std::vector<Problem>& notes, LaidOut& laid) {
  if (!contact.own) return LayOutCard(contact.card, rules, problems, notes, laid);
  if (contact.parts) CheckPostalParts(contact.entry, *contact.parts, rules.strict, problems, notes);
  MendOwnEntry(contact.entry, rules.strict, problems, notes);
  std::swap(laid.entry, contact.entry);  // the contact's next row takes the room of this one
  laid.has_address = true;
}

CsvEntries EntriesOfCsv(const CsvTable& table, const LayoutRules& rules, const ColumnChoice* choice) {
  CsvEntries result;
  if (table.rows.empty()) return result;
  bool header_row = !choice || choice->HasHeaderRow();
  const CsvRow& first = table.rows.front();
  CsvMapper mapper(header_row ? first.values : std::vector<std::string>{}, first.line, result.problems, result.notes,
                   choice);
  result.layout = mapper.layout();
  RowContact contact;
  LaidOut laid;
  std::vector<std::string_view> views;
  for (size_t i = header_row ? 1 : 0; i < table.rows.size(); ++i) {
    if (mapper.ContactOf(ViewOf(table.rows[i], views), contact, result.problems, result.notes)) {
      LayOutContact(contact, rules, result.problems, result.notes, laid);
      result.entries.push_back(laid.entry);
    }
  }
  return result;
}

}  // namespace labels
