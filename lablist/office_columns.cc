/*
 * Decides which column of a contact table holds which part of a contact, and reads rows into
 * ContactCards by that. The parts come either from the header's own names or from a --columns
 * text, which ParseColumnChoice turns into a ColumnChoice; both constructors fill parts_, one
 * optional part per column position. CardOf then walks a row beside parts_, gathering values first
 * and combining names and the address only after the last column. UnreadNote and Refusal tell the
 * user about columns without a part, and Refusal suggests a --columns line to start from.
 */
#include "lablist/office_columns.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/text/quoted_value.h"
#include "lablist/name_split.h"

namespace labels {
namespace {

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool HasDigit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The limit of four digits keeps std::stoul in ParseColumnChoice from overflowing, and bounds how
// far a position can make parts_ grow.
bool IsNumber(std::string_view text) {
  return !text.empty() && text.size() <= 4 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A value's lines, each with the value's place.
void AddLines(const SourceView& value, std::vector<SourceView>& lines) {
  std::string_view text = value.text;
  // Empty lines are dropped and CR LF counts as one line end, so "12 Elm St\r\n\r\nApt 4" gives
  // two lines.
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    if (end > start) lines.push_back({text.substr(start, end - start), value.line, value.column});
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string Joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

// "Springfield, IL 62704" into the address's city, region and postcode, kept in texts.
void SplitCityLine(const SourceView& value, PostalAddress& address, TextArena& texts) {
  // The text is read from its end: postcode, then region, then city. "Springfield, IL 62704"
  // leaves the words IL and 62704 after the comma; 62704 has a digit and becomes the postcode, IL
  // the region, and what stands before the comma the city.
  std::string text = Trimmed(value.text);
  size_t comma = text.rfind(',');
  std::vector<std::string> words = Words(comma == std::string::npos ? text : text.substr(comma + 1));
  size_t end = words.size();
  if (end > 0 && HasDigit(words[end - 1])) {
    --end;
    // The two halves of a postcode such as "H3G 1A1" or "SW1A 1AA".
    if (end > 0 && HasDigit(words[end - 1]) && words[end - 1].size() <= 4 && words[end].size() <= 3) --end;
  }
  std::string postcode = Joined(words, end, words.size());
  std::string city, region;
  if (comma != std::string::npos) {
    city = Trimmed(text.substr(0, comma));
    // After a comma all words before the postcode are the region, so "Sydney, New South Wales
    // 2000" keeps its three words together.
    region = Joined(words, 0, end);
  } else if (end >= 2 && words[end - 1].size() == 2 &&
             std::all_of(words[end - 1].begin(), words[end - 1].end(),
                         [](unsigned char c) { return std::isalpha(c); })) {
    region = words[end - 1];
    city = Joined(words, 0, end - 1);
  } else {
    city = Joined(words, 0, end);
  }
  auto place = [&](const std::string& text) { return SourceView{texts.Keep(text), value.line, value.column}; };
  // Parts already filled from a column further left are kept; this value fills just the gaps.
  if (address.city.text.empty()) address.city = place(city);
  if (address.region.text.empty()) address.region = place(region);
  if (address.postcode.text.empty()) address.postcode = place(postcode);
}

// The first column with a value wins when several name the same part. CardOf skips blank cells
// beforehand, so a blank one does not hold the place.
void SetOnce(SourceView& to, const SourceView& value) {
  if (to.text.empty()) to = value;
}

// "last=Nom,first=Prénom": a column's header as --columns names it, quoted for the shell.
std::string ColumnsLine(const std::vector<std::string>& header) {
  constexpr std::array<ContactPart, 7> kUsual = {ContactPart::kLast, ContactPart::kFirst, ContactPart::kAddress,
                                                 ContactPart::kCity, ContactPart::kState, ContactPart::kZip,
                                                 ContactPart::kPhone};
  // Parts the header already names are collected first, so that a column on the left is not
  // offered one that a later column holds.
  std::vector<ContactPart> taken;
  std::vector<std::optional<ContactPart>> parts;
  for (const std::string& name : header) {
    parts.push_back(PartOfHeader(name));
    if (parts.back()) taken.push_back(*parts.back());
  }
  size_t next = 0;
  std::string line;
  for (size_t column = 0; column < header.size(); ++column) {
    std::optional<ContactPart> part = parts[column];
    // An unknown column gets the next usual part not yet taken, and next never goes back, so each
    // is offered at most once. An address is offered even when taken, since CardOf adds up the
    // lines of several address columns. When the usual parts run out, the line ends.
    while (!part && next < kUsual.size()) {
      ContactPart usual = kUsual[next++];
      if (std::find(taken.begin(), taken.end(), usual) == taken.end() || usual == ContactPart::kAddress) part = usual;
    }
    if (!part) break;
    std::string name = Trimmed(header[column]);
    // A comma in the name would split the item and an apostrophe would end the shell's quotes, so
    // such a column goes by its number, counted from 1 as ParseColumnChoice reads it.
    bool by_name = !name.empty() && name.find_first_of(",='") == std::string::npos;
    line += std::string(line.empty() ? "" : ",") + KeyOf(*part) + "=" + (by_name ? name : std::to_string(column + 1));
  }
  return "'" + line + "'";
}

std::string Quoted(const std::vector<std::string>& names) {
  std::string quoted;
  for (const std::string& name : names) quoted += (quoted.empty() ? "" : ", ") + QuotedValue(name);
  return quoted;
}

}  // namespace

// One column given by name is enough to need a header row; with positions alone there is nothing
// to look up.
bool ColumnChoice::HasHeaderRow() const {
  return std::any_of(columns.begin(), columns.end(), [](const ColumnName& column) { return !column.position; });
}

// Reads items such as "last=2,first=Given Name": the first gets position 1, counted from 0, the
// second keeps its header text for the constructor to find. Blank items are passed over. The first
// bad item sets error and ends the reading with nullopt, so no partial choice gets out.
std::optional<ColumnChoice> ParseColumnChoice(std::string_view text, std::string& error) {
  ColumnChoice choice;
  for (size_t start = 0; start <= text.size();) {
    size_t comma = std::min(text.find(',', start), text.size());
    std::string_view item = text.substr(start, comma - start);
    start = comma + 1;
    if (Trimmed(item).empty()) continue;
    size_t equals = item.find('=');
    std::optional<ContactPart> part =
        equals == std::string_view::npos ? std::nullopt : PartOfKey(item.substr(0, equals));
    if (!part) {
      error = "--columns: \"" + std::string(item) +
              "\" is not KEY=COLUMN with a KEY of last, first, middle, name, title, suffix, company, address, city, "
              "state, zip, country, phone, citystatezip";
      return std::nullopt;
    }
    std::string column = Trimmed(item.substr(equals + 1));
    ColumnName name{*part, column, std::nullopt};
    // "0" and digits longer than four fail this test and stay header names.
    if (IsNumber(column) && std::stoul(column) >= 1) {
      name.position = std::stoul(column) - 1;
      name.header.clear();
    } else if (column.empty()) {
      error = "--columns: \"" + std::string(item) + "\" names no column";
      return std::nullopt;
    }
    choice.columns.push_back(std::move(name));
  }
  if (choice.columns.empty()) {
    error = "--columns names no column";
    return std::nullopt;
  }
  return choice;
}

OfficeColumns::OfficeColumns(const std::vector<std::string>& header) {
  for (const std::string& name : header) parts_.push_back(PartOfHeader(name));
}

// Only the chosen columns get a part here; what the header's other names might mean is not
// considered. A name that is not found adds a problem and the loop goes on, so one run reports
// every missing column.
OfficeColumns::OfficeColumns(const ColumnChoice& choice, const std::vector<std::string>& header, int header_line,
                             std::vector<Problem>& problems) {
  parts_.resize(header.size());
  std::vector<std::string> folded;
  for (const std::string& name : header) folded.push_back(FoldedHeader(name));
  for (const ColumnName& column : choice.columns) {
    std::optional<size_t> at = column.position;
    if (!at) {
      // Both sides are folded before comparing, and of two headers that fold alike the leftmost is
      // taken.
      auto it = std::find(folded.begin(), folded.end(), FoldedHeader(column.header));
      if (it == folded.end()) {
        problems.push_back({header_line, 0,
                            "--columns: the header row has no column " + QuotedValue(column.header) + " (it has " +
                                Quoted(header) + ")"});
        continue;
      }
      at = static_cast<size_t>(it - folded.begin());
    }
    // A position may lie past the header's end, so parts_ can be longer than the header.
    // UnreadNote and CardOf therefore check both lengths.
    if (*at >= parts_.size()) parts_.resize(*at + 1);
    parts_[*at] = column.part;
  }
}

size_t OfficeColumns::Known() const {
  return static_cast<size_t>(std::count_if(parts_.begin(), parts_.end(), [](auto part) { return part.has_value(); }));
}

// A company counts as a name here, while a title, middle name or suffix alone does not.
bool OfficeColumns::ReadsAName() const {
  return std::any_of(parts_.begin(), parts_.end(), [](std::optional<ContactPart> part) {
    return part == ContactPart::kLast || part == ContactPart::kFirst || part == ContactPart::kName ||
           part == ContactPart::kCompany;
  });
}

std::optional<Problem> OfficeColumns::UnreadNote(const std::vector<std::string>& header, int header_line) const {
  std::vector<std::string> unread;
  for (size_t column = 0; column < header.size(); ++column) {
    // Columns with a blank header are not reported, as there is no name to show for them.
    if ((column >= parts_.size() || !parts_[column]) && !Trimmed(header[column]).empty())
      unread.push_back(header[column]);
  }
  if (unread.empty()) return std::nullopt;
  return Problem{header_line, 0,
                 (unread.size() == 1 ? "the column " : "the columns ") + Quoted(unread) +
                     " left out: lablist knows no field for " + (unread.size() == 1 ? "it" : "them") +
                     " (--columns names the column of a field)"};
}

Problem OfficeColumns::Refusal(const std::vector<std::string>& header, int header_line) {
  return {header_line, 0,
          "the header row names no column of a name that lablist knows (it has " + Quoted(header) +
              "); say which column holds what, as --columns " + ColumnsLine(header)};
}

ContactCard OfficeColumns::CardOf(const CsvRowView& row, TextArena& texts, std::vector<Problem>& notes) const {
  ContactCard card;
  card.line = row.line;
  // Tells whether the table has a country column at all, whatever this row holds in it, so a blank
  // country can be told from a missing column.
  card.country_column = std::find(parts_.begin(), parts_.end(), ContactPart::kCountry) != parts_.end();
  PostalAddress address;
  SourceView whole, middle;
  // Stops at the shorter of the two, so a short row leaves its last parts empty and extra values
  // are ignored.
  for (size_t column = 0; column < parts_.size() && column < row.values.size(); ++column) {
    if (!parts_[column] || row.values[column].find_first_not_of(" \t") == std::string::npos) continue;
    SourceView value{row.values[column], row.line, static_cast<int>(column) + 1};
    switch (*parts_[column]) {
      case ContactPart::kLast:
        SetOnce(card.last, value);
        break;
      case ContactPart::kFirst:
        SetOnce(card.first, value);
        break;
      case ContactPart::kMiddle:
        SetOnce(middle, value);
        break;
      case ContactPart::kName:
        SetOnce(whole, value);
        break;
      case ContactPart::kTitle:
        SetOnce(card.title, value);
        break;
      case ContactPart::kSuffix:
        SetOnce(card.suffix, value);
        break;
      case ContactPart::kCompany:
        SetOnce(card.company, value);
        break;
      case ContactPart::kAddress:
        // Address columns add up instead of the first winning, so the street lines follow the
        // order of the columns.
        AddLines(value, address.street);
        break;
      case ContactPart::kCity:
        SetOnce(address.city, value);
        break;
      case ContactPart::kState:
        SetOnce(address.region, value);
        break;
      case ContactPart::kZip:
        SetOnce(address.postcode, value);
        break;
      case ContactPart::kCountry:
        SetOnce(address.country, value);
        break;
      case ContactPart::kPhone:
        card.phones.push_back(value);
        break;
      case ContactPart::kCityStateZip:
        SplitCityLine(value, address, texts);
        break;
    }
  }
  // Done after the loop because the middle name's column may stand before the first name's.
  if (!middle.text.empty() && !card.first.text.empty())
    card.first.text = texts.Keep(Trimmed(card.first.text) + " " + Trimmed(middle.text));
  // A whole name is split only when neither a last nor a first name was read from its own column.
  // Title and suffix columns likewise win over what the split finds.
  if (!whole.text.empty() && card.last.text.empty() && card.first.text.empty()) {
    NameParts parts = SplitWholeName(whole.text);
    auto part = [&](const std::string& text) { return SourceView{texts.Keep(text), whole.line, whole.column}; };
    card.last = part(parts.last);
    card.first = part(parts.first);
    if (card.title.text.empty()) card.title = part(parts.title);
    if (card.suffix.text.empty()) card.suffix = part(parts.suffix);
    std::string read;
    for (auto [title, text] : {std::pair<const char*, const std::string&>{"title", parts.title},
                               {"first name", parts.first},
                               {"last name", parts.last},
                               {"suffix", parts.suffix}}) {
      if (!text.empty()) read += std::string(read.empty() ? "" : ", ") + title + " " + QuotedValue(text);
    }
    // The split is a guess from word lists, so each one is noted with its parts at the value's own
    // line and column.
    notes.push_back({whole.line, whole.column, "name: " + QuotedValue(Trimmed(whole.text)) + " read as " + read});
  }
  // A row without any address part leaves addresses empty instead of holding an empty address.
  if (!address.Empty()) card.addresses.push_back(std::move(address));
  return card;
}

}  // namespace labels
