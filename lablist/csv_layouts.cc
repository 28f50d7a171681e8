#include "lablist/csv_layouts.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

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

// A row's values looked up by column name.
class RowValues {
 public:
  RowValues(const Header& header, const CsvRow& row, bool first_of_list)
      : header_(header), row_(row), first_of_list_(first_of_list) {}

  SourceText Get(const char* name) const { return At(header_.FindKept(name)); }
  SourceText At(std::optional<size_t> column) const {
    if (!column || *column >= row_.values.size()) return {"", row_.line, 0};
    return {std::string(TextAt(column)), row_.line, static_cast<int>(*column) + 1};
  }
  // The same text, looked at in the row without a copy.
  std::string_view Text(const char* name) const { return TextAt(header_.FindKept(name)); }
  std::string_view Text(std::string_view name) const { return TextAt(header_.Find(name)); }
  std::string_view TextAt(std::optional<size_t> column) const {
    if (!column || *column >= row_.values.size()) return {};
    std::string_view value = row_.values[*column];
    return first_of_list_ ? value.substr(0, value.find(" ::: ")) : value;
  }
  std::optional<size_t> ColumnOf(const char* name) const { return header_.FindKept(name); }
  int line() const { return row_.line; }
  SourceText FirstOf(const std::vector<const char*>& names) const {
    for (const char* name : names) {
      std::optional<size_t> column = header_.FindKept(name);
      if (column && *column < row_.values.size() && !row_.values[*column].empty()) return At(column);
    }
    return {"", row_.line, 0};
  }

 private:
  const Header& header_;
  const CsvRow& row_;
  bool first_of_list_;
};

SourceText Joined(SourceText first, const SourceText& second, std::string_view separator) {
  if (second.text.empty()) return first;
  if (first.text.empty()) return second;
  first.text += std::string(separator) + second.text;
  return first;
}

// A column's lines, each with the value's place.
void AddLines(const RowValues& row, const char* name, std::vector<SourceText>& lines) {
  std::optional<size_t> column = row.ColumnOf(name);
  std::string_view text = row.TextAt(column);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start)
      lines.push_back({std::string(text.substr(start, end - start)), row.line(), static_cast<int>(*column) + 1});
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

std::string KindOf(const RowValues& row, const AddressColumns& columns) {
  if (columns.kind[0] == '=') return columns.kind + 1;
  std::string_view label = row.Text(columns.kind);
  std::string type;
  if (label.empty() && std::string_view(columns.kind).ends_with("Label")) {
    type = columns.kind;
    label = row.Text(std::string_view(type.replace(type.size() - 5, 5, "Type")));
  }
  std::string kind;
  for (char c : label) {
    if (std::isalpha(static_cast<unsigned char>(c))) kind += Lower(c);
  }
  return kind;
}

bool HasAny(const RowValues& row, const AddressColumns& columns) {
  auto given = [&](const char* name) { return !row.Text(name).empty(); };
  return std::any_of(columns.street.begin(), columns.street.end(), given) || given(columns.city) ||
         given(columns.region) || given(columns.postal_code) ||
         std::any_of(columns.country.begin(), columns.country.end(), given);
}

ContactCard CardOfBook(const BookColumns& book, const RowValues& row, int line) {
  ContactCard card;
  card.line = line;
  card.last = row.FirstOf(book.last);
  card.first = Joined(row.FirstOf(book.first), row.FirstOf(book.middle), " ");
  card.title = row.FirstOf(book.title);
  card.suffix = row.FirstOf(book.suffix);
  card.company = row.FirstOf(book.company);
  for (const AddressColumns& columns : book.addresses) {
    if (!HasAny(row, columns)) continue;  // most rows fill one address of the three
    PostalAddress address;
    address.kind = KindOf(row, columns);
    for (const char* street : columns.street) AddLines(row, street, address.street);
    address.city = row.Get(columns.city);
    address.region = row.Get(columns.region);
    address.postcode = row.Get(columns.postal_code);
    address.country = row.FirstOf(columns.country);
    card.addresses.push_back(std::move(address));
  }
  for (const char* phone : book.phones) {
    SourceText value = row.Get(phone);
    if (!value.text.empty()) card.phones.push_back(std::move(value));
  }
  return card;
}

bool IsBlankRow(const CsvRow& row) {
  return std::all_of(row.values.begin(), row.values.end(), [](const std::string& value) { return value.empty(); });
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
  if (layout_ == CsvLayout::kLablist) {
    for (size_t i = 0; i < kColumnOrder.size(); ++i) own_columns_[i] = header_->Find(ColumnNameOf(kColumnOrder[i]));
    AddDuplicateColumnProblems(header_->names(), header_line, problems);
    for (size_t column = 0; column < columns_; ++column) {
      bool known = std::any_of(kColumnOrder.begin(), kColumnOrder.end(),
                               [&](Field field) { return header_->names()[column] == ColumnNameOf(field); });
      if (!known) {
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

bool CsvMapper::ContactOf(CsvRow& row, RowContact& contact, std::vector<Problem>& problems,
                          std::vector<Problem>& notes) const {
  if ((!dialect_ && !office_) || IsBlankRow(row)) return false;
  for (size_t column = columns_; column < row.values.size(); ++column) {  // none without a header
    if (!row.values[column].empty()) {
      problems.push_back({row.line, static_cast<int>(column) + 1, "a value beyond the last column of the header"});
      break;
    }
  }
  if (office_) {
    contact.own = false;
    contact.card = office_->CardOf(row, notes);
    return true;
  }
  contact.own = !dialect_->book;
  if (dialect_->book) {
    contact.card = CardOfBook(*dialect_->book, RowValues(*header_, row, dialect_->first_of_list), row.line);
    return true;
  }
  ListEntry& entry = contact.entry;
  entry.line = row.line;
  for (size_t i = 0; i < kColumnOrder.size(); ++i) {
    std::optional<size_t> column = own_columns_[i];
    SourceText& value = entry[kColumnOrder[i]];
    value.line = row.line;
    value.column = column ? static_cast<int>(*column) + 1 : 0;
    if (column && *column < row.values.size()) {
      value.text.swap(row.values[*column]);
    } else {
      value.text.clear();
    }
  }
  return true;
}

LaidOut LayOutContact(RowContact& contact, const LayoutRules& rules, std::vector<Problem>& problems,
                      std::vector<Problem>& notes) {
  if (!contact.own) return LayOutCard(contact.card, rules, problems, notes);
  MendOwnEntry(contact.entry, rules.strict, problems, notes);
  LaidOut laid{std::move(contact.entry), true};
  contact.entry = ListEntry{};
  return laid;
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
  for (size_t i = header_row ? 1 : 0; i < table.rows.size(); ++i) {
    CsvRow row = table.rows[i];
    if (mapper.ContactOf(row, contact, result.problems, result.notes)) {
      result.entries.push_back(LayOutContact(contact, rules, result.problems, result.notes).entry);
    }
  }
  return result;
}

}  // namespace labels
