#include "lablist/vcard_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "core/cp437.h"
#include "core/upper_case.h"
#include "core/utf8.h"
#include "lablist/phone_split.h"

namespace labels {
namespace {

struct PhysicalLine {
  std::string_view text;
  int number;
};

std::vector<PhysicalLine> PhysicalLines(std::string_view text) {
  std::vector<PhysicalLine> lines;
  int number = 1;
  for (size_t start = 0; start < text.size(); ++number) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back({text.substr(start, end - start), number});
    start = end;
    if (start < text.size()) start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
  }
  return lines;
}

// One content line after unfolding.
struct ContentLine {
  std::string text;
  int line = 0;
  bool quoted_printable = false;
};

bool NamesQuotedPrintable(std::string_view text) {
  size_t colon = text.find(':');
  return Upper(text.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

std::vector<ContentLine> ContentLines(std::string_view text) {
  std::vector<ContentLine> lines;
  for (const PhysicalLine& physical : PhysicalLines(text)) {
    bool folded = !physical.text.empty() && (physical.text[0] == ' ' || physical.text[0] == '\t');
    if (!lines.empty() && folded) {
      lines.back().text += physical.text.substr(1);
    } else if (!lines.empty() && lines.back().quoted_printable && !lines.back().text.empty() &&
               lines.back().text.back() == '=') {
      lines.back().text.pop_back();  // a soft line break
      lines.back().text += physical.text;
    } else {
      lines.push_back({std::string(physical.text), physical.number, NamesQuotedPrintable(physical.text)});
    }
  }
  return lines;
}

struct Property {
  std::string name;                 // upper case, group taken off
  std::vector<std::string> params;  // upper case, "TYPE=HOME,VOICE" or 2.1's bare "HOME"
  std::string value;                // as written, escapes still in it
  int line = 0;
  int value_column = 0;
  bool quoted_printable = false;

  std::optional<std::string> Param(std::string_view key) const {
    for (const std::string& param : params) {
      if (param.size() > key.size() && param.compare(0, key.size(), key) == 0 && param[key.size()] == '=') {
        std::string value = param.substr(key.size() + 1);
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        return value;
      }
    }
    return std::nullopt;
  }
  // TYPE=HOME,PREF or TYPE=home;TYPE=pref or 2.1's bare HOME.
  bool HasType(std::string_view type) const {
    for (const std::string& param : params) {
      std::string types = param.compare(0, 5, "TYPE=") == 0 ? param.substr(5) : param;
      types.erase(std::remove(types.begin(), types.end(), '"'), types.end());
      size_t start = 0;
      while (start <= types.size()) {
        size_t end = std::min(types.find(',', start), types.size());
        if (types.compare(start, end - start, type) == 0) return true;
        start = end + 1;
      }
    }
    return false;
  }
  // Lower is more preferred; a card's properties without any preference come last.
  int Preference() const {
    if (std::optional<std::string> pref = Param("PREF")) {
      int value = 0;
      for (char c : *pref) {
        if (c < '0' || c > '9') break;
        value = std::min(value * 10 + (c - '0'), 1000);
      }
      return value;
    }
    return HasType("PREF") ? 0 : 1001;
  }
};

std::optional<Property> ParseProperty(const ContentLine& content, std::vector<Problem>& problems) {
  const std::string& text = content.text;
  // The colon that ends the name and parameters lies outside quoted parameter values.
  size_t colon = std::string::npos;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string::npos || colon == 0) {
    problems.push_back({content.line, 1, "a vCard line needs a name, a colon and a value"});
    return std::nullopt;
  }
  Property property;
  property.line = content.line;
  property.value = text.substr(colon + 1);
  property.value_column = static_cast<int>(CodePointCount(std::string_view(text).substr(0, colon))) + 2;
  property.quoted_printable = content.quoted_printable;
  std::vector<std::string> parts;
  size_t start = 0;
  quoted = false;
  for (size_t i = 0; i <= colon; ++i) {
    if (i < colon && text[i] == '"') quoted = !quoted;
    if (i == colon || (text[i] == ';' && !quoted)) {
      parts.push_back(Upper(std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
  }
  property.name = parts[0];
  size_t dot = property.name.rfind('.');
  if (dot != std::string::npos) property.name.erase(0, dot + 1);
  property.params.assign(parts.begin() + 1, parts.end());
  return property;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (text[i] == '=' && high >= 0 && low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// The value as UTF-8, escapes still in it.
std::string DecodedValue(const Property& property, std::vector<Problem>& problems) {
  std::string bytes = property.quoted_printable ? DecodeQuotedPrintable(property.value) : property.value;
  std::string charset = property.Param("CHARSET").value_or("UTF-8");
  if (charset == "UTF-8" || charset == "US-ASCII") return bytes;
  if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "WINDOWS-1252") {
    std::string utf8;
    for (char c : bytes) AppendUtf8(utf8, static_cast<unsigned char>(c));
    return utf8;
  }
  problems.push_back(
      {property.line, property.value_column, "the character set " + charset + " is not one lablist reads"});
  return bytes;
}

// Splits at every unescaped separator; the escapes stay in the pieces.
std::vector<std::string> SplitValue(std::string_view value, char separator) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      pieces.back() += value[i];
      pieces.back() += value[++i];
    } else if (value[i] == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += value[i];
    }
  }
  return pieces;
}

// The escapes of a final piece undone.
std::string Unescaped(std::string_view piece) {
  std::string text;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == '\\' && i + 1 < piece.size()) {
      char next = piece[++i];
      text += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      text += piece[i];
    }
  }
  return text;
}

// A structured value (N, ADR): its components, each a list of values (3.0 and 4.0 write
// several values of one component with commas between; in 2.1 a comma is a comma).
std::vector<std::vector<std::string>> Components(const std::string& value, bool comma_lists) {
  std::vector<std::vector<std::string>> components;
  for (const std::string& component : SplitValue(value, ';')) {
    std::vector<std::string> values;
    for (const std::string& piece : comma_lists ? SplitValue(component, ',') : std::vector<std::string>{component}) {
      std::string text = Unescaped(piece);
      if (!text.empty()) values.push_back(text);
    }
    components.push_back(values);
  }
  return components;
}

std::string JoinedValues(const std::vector<std::vector<std::string>>& components, size_t index,
                         std::string_view separator) {
  std::string joined;
  if (index >= components.size()) return joined;
  for (const std::string& value : components[index]) joined += (joined.empty() ? "" : std::string(separator)) + value;
  return joined;
}

std::vector<std::string> StreetLines(const std::vector<std::vector<std::string>>& components) {
  std::vector<std::string> lines;
  if (components.size() <= 2) return lines;
  for (const std::string& value : components[2]) {
    size_t start = 0;
    while (start <= value.size()) {
      size_t end = std::min(value.find('\n', start), value.size());
      std::string line = value.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
      start = end + 1;
    }
  }
  return lines;
}

struct Card {
  int line = 0;
  bool comma_lists = true;  // false for VERSION:2.1
  std::optional<Property> n, fn, status;
  std::vector<Property> addresses, phones;
};

// The column of a structured value's component on its line (the value's own column when the
// value was quoted-printable, whose written form is not the text).
int ComponentColumn(const Property& property, size_t component) {
  if (property.quoted_printable) return property.value_column;
  size_t at = 0;
  for (size_t found = 0; found < component && at < property.value.size(); ++at) {
    if (property.value[at] == '\\') {
      ++at;
    } else if (property.value[at] == ';') {
      ++found;
    }
  }
  at = std::min(at, property.value.size());
  return property.value_column + static_cast<int>(CodePointCount(std::string_view(property.value).substr(0, at)));
}

const Property* Preferred(const std::vector<Property>& properties, bool skip_fax) {
  const Property* best = nullptr;
  for (const Property& property : properties) {
    if (skip_fax && (property.HasType("FAX") || property.HasType("PAGER"))) continue;
    if (!best || property.Preference() < best->Preference()) best = &property;
  }
  if (!best && !properties.empty()) best = &properties.front();
  return best;
}

SourceText PlaceOf(const Property& property, size_t component = 0) {
  return SourceText{"", property.line, ComponentColumn(property, component), true};
}

// The last and first name, from N or else FN.
void AddName(const Card& card, ListEntry& entry, std::vector<Problem>& problems) {
  if (card.n) {
    auto components = Components(DecodedValue(*card.n, problems), card.comma_lists);
    SourceText last = PlaceOf(*card.n, 0), first = PlaceOf(*card.n, 1);
    last.text = JoinedValues(components, 0, " ");
    first.text = JoinedValues(components, 1, " ");
    std::string additional = JoinedValues(components, 2, " ");
    if (!additional.empty()) first.text += (first.text.empty() ? "" : " ") + additional;
    entry[Field::kLastName] = last;
    entry[Field::kFirstName] = first;
  } else if (card.fn) {
    std::string name = Unescaped(DecodedValue(*card.fn, problems));
    size_t space = name.find_last_of(' ');
    SourceText last = PlaceOf(*card.fn), first = PlaceOf(*card.fn);
    last.text = space == std::string::npos ? name : name.substr(space + 1);
    first.text = space == std::string::npos ? "" : name.substr(0, space);
    entry[Field::kLastName] = last;
    entry[Field::kFirstName] = first;
  }
}

// The area code and number of the preferred phone, or a problem when it is no phone number.
void AddPhone(const Card& card, ListEntry& entry, std::vector<Problem>& problems) {
  const Property* phone = Preferred(card.phones, true);
  if (!phone) return;
  std::string number = Unescaped(DecodedValue(*phone, problems));
  std::optional<SplitPhone> split = SplitPhoneNumber(number);
  if (!split) {
    problems.push_back({phone->line, phone->value_column,
                        "phone number: \"" + number + "\" has neither 7 nor 10 digits (after a leading 1)"});
    return;
  }
  entry[Field::kAreaCode] = {split->area_code, phone->line, phone->value_column, true};
  entry[Field::kPhoneNumber] = {split->number, phone->line, phone->value_column, true};
}

ListEntry EntryOfCard(const Card& card, std::vector<Problem>& problems) {
  ListEntry entry;
  entry.line = card.line;
  AddName(card, entry, problems);
  if (const Property* address = Preferred(card.addresses, false)) {
    auto components = Components(DecodedValue(*address, problems), card.comma_lists);
    std::vector<std::string> lines = StreetLines(components);
    std::string extended = JoinedValues(components, 1, ", ");
    std::string po_box = JoinedValues(components, 0, ", ");
    if (lines.empty() && !po_box.empty()) lines.push_back("PO BOX " + po_box);
    SourceText address_1 = PlaceOf(*address, lines.empty() ? 0 : 2),
               address_2 = PlaceOf(*address, extended.empty() ? 2 : 1);
    if (!lines.empty()) address_1.text = lines[0];
    address_2.text = extended;
    for (size_t i = 1; i < lines.size(); ++i) address_2.text += (address_2.text.empty() ? "" : ", ") + lines[i];
    SourceText city_state = PlaceOf(*address, 3), zip = PlaceOf(*address, 5);
    std::string locality = JoinedValues(components, 3, ", ");
    std::string region = JoinedValues(components, 4, ", ");
    city_state.text = locality.empty() ? region : region.empty() ? locality : locality + ", " + region;
    zip.text = JoinedValues(components, 5, "-");
    entry[Field::kAddress1] = address_1;
    entry[Field::kAddress2] = address_2;
    entry[Field::kCityState] = city_state;
    entry[Field::kZip] = zip;
  }
  AddPhone(card, entry, problems);
  if (card.status)
    entry[Field::kStatus] = {Unescaped(card.status->value), card.status->line, card.status->value_column, true};
  return entry;
}

}  // namespace

VcardEntries ReadVcards(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  VcardEntries result;
  std::optional<Card> card;
  for (const ContentLine& content : ContentLines(text)) {
    if (content.text.find_first_not_of(" \t") == std::string::npos) continue;
    std::optional<Property> property = ParseProperty(content, result.problems);
    if (!property) continue;
    std::string value = Upper(property->value);
    if (property->name == "BEGIN" && value == "VCARD") {
      if (card) result.problems.push_back({content.line, 1, "BEGIN:VCARD inside a vCard that is not ended"});
      card = Card{};
      card->line = content.line;
      continue;
    }
    if (!card) {
      result.problems.push_back({content.line, 1, "a line outside any vCard (BEGIN:VCARD ... END:VCARD)"});
      continue;
    }
    if (property->name == "END" && value == "VCARD") {
      result.entries.push_back(EntryOfCard(*card, result.problems));
      card.reset();
    } else if (property->name == "VERSION") {
      card->comma_lists = property->value != "2.1";
    } else if (property->name == "N" && !card->n) {
      card->n = property;
    } else if (property->name == "FN" && !card->fn) {
      card->fn = property;
    } else if (property->name == "ADR") {
      card->addresses.push_back(*property);
    } else if (property->name == "TEL") {
      card->phones.push_back(*property);
    } else if (property->name == "X-LABELS-STATUS") {
      card->status = property;
    }
  }
  if (card) result.problems.push_back({card->line, 1, "this vCard has no END:VCARD"});
  return result;
}

}  // namespace labels
