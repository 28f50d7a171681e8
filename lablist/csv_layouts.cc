#include "lablist/csv_layouts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include "core/upper_case.h"
#include "lablist/phone_split.h"

namespace labels {
namespace {

struct AddressColumns {
  const char* street;
  const char* street_2;
  const char* city;
  const char* region;
  const char* postal_code;
};

struct BookLayout {
  std::vector<const char*> last;
  std::vector<const char*> first;
  std::vector<const char*> middle;
  std::vector<AddressColumns> addresses;
  std::vector<const char*> phones;
};

const BookLayout kGoogle = {
    {"Last Name", "Family Name"},
    {"First Name", "Given Name"},
    {"Middle Name", "Additional Name"},
    {{"Address 1 - Street", "Address 1 - Extended Address", "Address 1 - City", "Address 1 - Region",
      "Address 1 - Postal Code"},
     {"Address 2 - Street", "Address 2 - Extended Address", "Address 2 - City", "Address 2 - Region",
      "Address 2 - Postal Code"}},
    {"Phone 1 - Value", "Phone 2 - Value", "Phone 3 - Value"},
};

const BookLayout kOutlook = {
    {"Last Name"},
    {"First Name"},
    {"Middle Name"},
    {{"Home Street", "Home Street 2", "Home City", "Home State", "Home Postal Code"},
     {"Business Street", "Business Street 2", "Business City", "Business State", "Business Postal Code"},
     {"Other Street", "Other Street 2", "Other City", "Other State", "Other Postal Code"}},
    {"Primary Phone", "Home Phone", "Business Phone", "Mobile Phone", "Other Phone"},
};

const BookLayout kThunderbird = {
    {"Last Name"},
    {"First Name"},
    {},
    {{"Home Address", "Home Address 2", "Home City", "Home State", "Home ZipCode"},
     {"Work Address", "Work Address 2", "Work City", "Work State", "Work ZipCode"}},
    {"Home Phone", "Work Phone", "Mobile Number"},
};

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
  bool Has(std::string_view name) const { return Find(name).has_value(); }
  const std::vector<std::string>& names() const { return folded_; }

 private:
  std::vector<std::string> folded_;
  mutable std::map<std::string, std::optional<size_t>, std::less<>> found_;
};

namespace {

using Header = CsvMapper::Header;

// A row's values looked up by column name.
class RowValues {
 public:
  RowValues(const Header& header, const CsvRow& row, bool first_of_list)
      : header_(header), row_(row), first_of_list_(first_of_list) {}

  SourceText Get(std::string_view name) const {
    std::optional<size_t> column = header_.Find(name);
    if (!column || *column >= row_.values.size()) return {"", row_.line, 0};
    std::string value = row_.values[*column];
    if (first_of_list_) {
      size_t separator = value.find(" ::: ");
      if (separator != std::string::npos) value.resize(separator);
    }
    return {value, row_.line, static_cast<int>(*column) + 1};
  }
  SourceText FirstOf(const std::vector<const char*>& names) const {
    for (const char* name : names) {
      SourceText value = Get(name);
      if (!value.text.empty()) return value;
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

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

void MapAddress(const RowValues& row, const AddressColumns& columns, ListEntry& entry) {
  SourceText street = row.Get(columns.street);
  std::vector<std::string> lines = LinesOf(street.text);
  SourceText address_1 = street;
  address_1.text = lines[0];
  SourceText address_2 = street;
  address_2.text.clear();
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) address_2 = Joined(address_2, {lines[i], street.line, street.column}, ", ");
  }
  entry[Field::kAddress1] = address_1;
  entry[Field::kAddress2] = Joined(row.Get(columns.street_2), address_2, ", ");
  if (entry[Field::kAddress2].text.empty()) entry[Field::kAddress2] = address_2;
  entry[Field::kCityState] = Joined(row.Get(columns.city), row.Get(columns.region), ", ");
  entry[Field::kZip] = row.Get(columns.postal_code);
}

bool HasAddress(const RowValues& row, const AddressColumns& columns) {
  for (const char* name : {columns.street, columns.street_2, columns.city, columns.region, columns.postal_code}) {
    if (!row.Get(name).text.empty()) return true;
  }
  return false;
}

ListEntry EntryOfBook(const BookLayout& layout, const RowValues& row, int line, std::vector<Problem>& problems) {
  ListEntry entry;
  entry.line = line;
  entry[Field::kLastName] = row.FirstOf(layout.last);
  entry[Field::kFirstName] = Joined(row.FirstOf(layout.first), row.FirstOf(layout.middle), " ");
  for (const AddressColumns& address : layout.addresses) {
    if (HasAddress(row, address)) {
      MapAddress(row, address, entry);
      break;
    }
  }
  SourceText phone = row.FirstOf(layout.phones);
  std::optional<SplitPhone> split = SplitPhoneNumber(phone.text);
  if (!split) {
    problems.push_back({phone.line, phone.column,
                        "phone number: \"" + phone.text + "\" has neither 7 nor 10 digits (after a leading 1)"});
  } else {
    entry[Field::kAreaCode] = {split->area_code, phone.line, phone.column};
    entry[Field::kPhoneNumber] = {split->number, phone.line, phone.column};
  }
  return entry;
}

const BookLayout* BookLayoutOf(CsvLayout layout) {
  switch (layout) {
    case CsvLayout::kGoogle:
      return &kGoogle;
    case CsvLayout::kOutlook:
      return &kOutlook;
    case CsvLayout::kThunderbird:
      return &kThunderbird;
    default:
      return nullptr;
  }
}

bool IsBlankRow(const CsvRow& row) {
  return std::all_of(row.values.begin(), row.values.end(), [](const std::string& value) { return value.empty(); });
}

}  // namespace

const char* LayoutNameOf(CsvLayout layout) {
  switch (layout) {
    case CsvLayout::kUnknown:
      return "unknown";
    case CsvLayout::kLablist:
      return "lablist";
    case CsvLayout::kGoogle:
      return "Google Contacts";
    case CsvLayout::kOutlook:
      return "Outlook";
    case CsvLayout::kThunderbird:
      return "Thunderbird";
  }
  return "unknown";
}

CsvLayout LayoutOfHeader(const std::vector<std::string>& names) {
  CsvMapper::Header header(names);
  if (header.Has("last_name")) return CsvLayout::kLablist;
  if (header.Has("Home ZipCode") || header.Has("Work ZipCode")) return CsvLayout::kThunderbird;
  if (header.Has("Home Street") || header.Has("Business Street")) return CsvLayout::kOutlook;
  if (header.Has("Address 1 - Street") || header.Has("Phone 1 - Value") || header.Has("Given Name") ||
      header.Has("Family Name")) {
    return CsvLayout::kGoogle;
  }
  return CsvLayout::kUnknown;
}

CsvMapper::CsvMapper(const std::vector<std::string>& names, int header_line, std::vector<Problem>& problems)
    : layout_(LayoutOfHeader(names)), header_(std::make_unique<Header>(names)), columns_(names.size()) {
  if (layout_ == CsvLayout::kUnknown) {
    std::string needed;
    for (Field field : kColumnOrder) needed += (needed.empty() ? "" : ", ") + std::string(ColumnNameOf(field));
    problems.push_back({header_line, 0,
                        "the header row is none that lablist knows: it needs the column last_name and may have " +
                            needed + " (or the header row of a Google Contacts, Outlook or Thunderbird export)"});
  }
  if (layout_ == CsvLayout::kLablist) {
    for (size_t i = 0; i < kColumnOrder.size(); ++i) own_columns_[i] = header_->Find(ColumnNameOf(kColumnOrder[i]));
    for (size_t column = 0; column < columns_; ++column) {
      bool known = std::any_of(kColumnOrder.begin(), kColumnOrder.end(),
                               [&](Field field) { return header_->names()[column] == ColumnNameOf(field); });
      if (!known) {
        problems.push_back({header_line, static_cast<int>(column) + 1,
                            "\"" + names[column] + "\" is not a column of lablist's layout"});
      }
    }
  }
}

CsvMapper::~CsvMapper() = default;

bool CsvMapper::EntryOf(CsvRow& row, ListEntry& entry, std::vector<Problem>& problems) const {
  if (layout_ == CsvLayout::kUnknown || IsBlankRow(row)) return false;
  for (size_t column = columns_; column < row.values.size(); ++column) {
    if (!row.values[column].empty()) {
      problems.push_back({row.line, static_cast<int>(column) + 1, "a value beyond the last column of the header"});
      break;
    }
  }
  RowValues values(*header_, row, layout_ == CsvLayout::kGoogle);
  if (const BookLayout* book = BookLayoutOf(layout_)) {
    entry = EntryOfBook(*book, values, row.line, problems);
    return true;
  }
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

CsvEntries EntriesOfCsv(const CsvTable& table) {
  CsvEntries result;
  if (table.rows.empty()) return result;
  CsvMapper mapper(table.rows.front().values, table.rows.front().line, result.problems);
  result.layout = mapper.layout();
  ListEntry entry;
  for (size_t i = 1; i < table.rows.size(); ++i) {
    CsvRow row = table.rows[i];
    if (mapper.EntryOf(row, entry, result.problems)) result.entries.push_back(entry);
  }
  return result;
}

}  // namespace labels
