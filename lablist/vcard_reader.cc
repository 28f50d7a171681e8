/*
 * Turns vCard text into contact cards in stages, each needing the one before. The text is cut into
 * physical lines, these are joined into content lines, and each is parsed into a Property whose
 * value stays as written. Properties are gathered in a Card until END:VCARD, and only then are
 * values decoded, split and unescaped, in that order. The resulting values are views into the
 * caller's TextArena, which must outlive the contacts and not be cleared while they are in use.
 * Problems are appended as they are met and do not stop the reading.
 */
#include "lablist/vcard_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "core/text/cp437.h"
#include "core/text/upper_case.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

struct PhysicalLine {
  std::string_view text;
  int number;
};

// Cuts at CRLF, a lone LF or a lone CR, and counts from 1. Empty lines are kept so that the
// numbers match the file: "a\r\n\r\nb" gives a as 1, an empty line as 2 and b as 3. A line end at
// the very end of the text adds no further line.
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
  // The number of its first physical line, which is where a problem in any folded part is
  // reported.
  int line = 0;
  bool quoted_printable = false;
};

// Looks only before the first colon, so the words in a value do not count; without a colon the
// whole line is searched.
bool NamesQuotedPrintable(std::string_view text) {
  size_t colon = text.find(':');
  return Upper(text.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Joins continuation lines to the line before. A fold loses its one leading blank or tab, so "Do"
// and " ver" give "Dover". A quoted-printable line ending in "=" loses that sign and takes the
// next line whole, so "J=" and "ens" give "Jens".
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
  std::string group;                // upper case: "ITEM1" of "item1.ADR"
  std::string name;                 // upper case, group taken off
  std::vector<std::string> params;  // upper case, "TYPE=HOME,VOICE" or 2.1's bare "HOME"
  std::string value;                // as written, escapes still in it
  int line = 0;
  int value_column = 0;
  bool quoted_printable = false;

  // The value of the first parameter written as key=value, without its quotes. The key must be
  // upper case, as params are; a bare parameter is not found here.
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
      // The bound includes the size itself, so an empty item after a last comma is looked at too
      // and compare still gets a valid start.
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
        // Held at 1000, which keeps a long number from overflowing and keeps each stated
        // preference below the 1001 that means none.
        value = std::min(value * 10 + (c - '0'), 1000);
      }
      return value;
    }
    // TYPE=PREF or a bare PREF gives 0, ahead of PREF=1.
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
  // Columns count characters from 1 in the unfolded line, and the value begins one past the colon.
  // In "TEL:555" three characters come before the colon, so the value is at column 5.
  property.value_column = static_cast<int>(CodePointCount(std::string_view(text).substr(0, colon))) + 2;
  property.quoted_printable = content.quoted_printable;
  std::vector<std::string> parts;
  size_t start = 0;
  quoted = false;
  // Runs up to and including the colon, which closes the last part; parts therefore has at least
  // the name. A semicolon inside quotes does not split.
  for (size_t i = 0; i <= colon; ++i) {
    if (i < colon && text[i] == '"') quoted = !quoted;
    if (i == colon || (text[i] == ';' && !quoted)) {
      parts.push_back(Upper(std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
  }
  property.name = parts[0];
  // Only what follows the last dot is the name: ITEM1.ADR is the ADR of group ITEM1, and the group
  // ties it to its label.
  size_t dot = property.name.rfind('.');
  if (dot != std::string::npos) {
    property.group = property.name.substr(0, dot);
    property.name.erase(0, dot + 1);
  }
  property.params.assign(parts.begin() + 1, parts.end());
  return property;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Turns "=" and two hex digits into one byte: "M=FCller" gets the single byte FC. The result is
// bytes in the property's character set, not yet UTF-8. An "=" without two hex digits after it is
// kept as it stands.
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
  // Quoted-printable comes off first, because CHARSET describes the bytes it stands for.
  std::string bytes = property.quoted_printable ? DecodeQuotedPrintable(property.value) : property.value;
  std::string charset = property.Param("CHARSET").value_or("UTF-8");
  if (charset == "UTF-8" || charset == "US-ASCII") return bytes;
  if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "WINDOWS-1252") {
    std::string utf8;
    // In Latin-1 the byte is the code point, so FC becomes U+00FC, two bytes in UTF-8.
    for (char c : bytes) AppendUtf8(utf8, static_cast<unsigned char>(c));
    return utf8;
  }
  // The value is still returned, undecoded, so the card is read on with the problem recorded.
  problems.push_back(
      {property.line, property.value_column, "the character set " + charset + " is not one lablist reads"});
  return bytes;
}

// Splits at every unescaped separator; the escapes stay in the pieces.
std::vector<std::string> SplitValue(std::string_view value, char separator) {
  // Starts with one piece, so an empty value gives one empty piece and n separators give n + 1
  // pieces.
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < value.size(); ++i) {
    // The backslash and the character after it are copied together, so "Springfield\, East" stays
    // one piece. A backslash at the very end is kept as a plain character.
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
      // Empty values are dropped but their component stays, as an empty list, so later components
      // keep their index. "N:;;;;" gives five empty lists.
      std::string text = Unescaped(piece);
      if (!text.empty()) values.push_back(text);
    }
    components.push_back(values);
  }
  return components;
}

// An index past the end gives an empty text, so a value written with too few semicolons needs no
// check by the caller.
std::string JoinedValues(const std::vector<std::vector<std::string>>& components, size_t index,
                         std::string_view separator) {
  std::string joined;
  if (index >= components.size()) return joined;
  for (const std::string& value : components[index]) joined += (joined.empty() ? "" : std::string(separator)) + value;
  return joined;
}

std::vector<std::string> StreetLines(const std::vector<std::vector<std::string>>& components) {
  std::vector<std::string> lines;
  // The street is component 2, after the PO box (0) and the extended address (1).
  if (components.size() <= 2) return lines;
  for (const std::string& value : components[2]) {
    // One value may hold several lines, since Unescaped turned "\n" into a line break: "1 Oak
    // Rd\nBack Door" gives two. Empty lines are dropped, and so is a carriage return left before
    // the break.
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

// What has been gathered since BEGIN:VCARD. The properties stay undecoded until the card ends,
// because comma_lists decides how they are split.
struct Card {
  int line = 0;
  bool comma_lists = true;  // false for VERSION:2.1
  std::optional<Property> n, fn, org, status;
  std::vector<Property> addresses, phones, labels;  // labels: X-ABLabel, by group
};

// The column of a structured value's component on its line (the value's own column when the
// value was quoted-printable, whose written form is not the text).
int ComponentColumn(const Property& property, size_t component) {
  if (property.quoted_printable) return property.value_column;
  size_t at = 0;
  // Walks the written value past as many unescaped semicolons as asked: in ";;9 Pier" component 2
  // starts at offset 2.
  for (size_t found = 0; found < component && at < property.value.size(); ++at) {
    if (property.value[at] == '\\') {
      ++at;
    } else if (property.value[at] == ';') {
      ++found;
    }
  }
  // A missing component, or a backslash at the end, can carry at past the end; the column is then
  // that of the value's end.
  at = std::min(at, property.value.size());
  return property.value_column + static_cast<int>(CodePointCount(std::string_view(property.value).substr(0, at)));
}

SourceView PlaceOf(const Property& property, size_t component = 0) {
  return SourceView{"", property.line, ComponentColumn(property, component), true};
}

// Both the text and its place: the text is joined from the decoded components and kept in texts,
// the column is found in the value as written.
SourceView ComponentText(const Property& property, const std::vector<std::vector<std::string>>& components,
                         size_t index, std::string_view separator, TextArena& texts) {
  SourceView text = PlaceOf(property, index);
  text.text = texts.Keep(JoinedValues(components, index, separator));
  return text;
}

// The person's names from N, or else from FN (its last word the last name), unless FN only
// repeats the company.
void AddName(const Card& card, ContactCard& contact, TextArena& texts, std::vector<Problem>& problems) {
  if (card.n) {
    auto components = Components(DecodedValue(*card.n, problems), card.comma_lists);
    contact.last = ComponentText(*card.n, components, 0, " ", texts);
    contact.first = PlaceOf(*card.n, 1);
    // Built in place in the arena. The view is taken only after the last append, since growing the
    // string could move its characters.
    std::string& first = texts.Next();
    first = JoinedValues(components, 1, " ");
    std::string additional = JoinedValues(components, 2, " ");
    if (!additional.empty()) first += (first.empty() ? "" : " ") + additional;
    contact.first.text = first;
    contact.title = ComponentText(*card.n, components, 3, " ", texts);
    contact.suffix = ComponentText(*card.n, components, 4, " ", texts);
    // One of the two names is enough. With both empty FN is tried, and the title and suffix just
    // read from N stay.
    if (!contact.last.text.empty() || !contact.first.text.empty()) return;
  }
  if (!card.fn) return;
  std::string_view name = texts.Keep(Unescaped(DecodedValue(*card.fn, problems)));
  // An FN of nothing but blanks, or equal to the company, names no person and leaves the names as
  // they are.
  if (name.find_first_not_of(' ') == std::string_view::npos || name == contact.company.text) return;
  size_t space = name.find_last_of(' ');
  contact.last = PlaceOf(*card.fn);
  contact.first = PlaceOf(*card.fn);
  // "Di Ruiz" gives last name Ruiz and first name Di; a single word is all last name.
  contact.last.text = space == std::string_view::npos ? name : name.substr(space + 1);
  contact.first.text = space == std::string_view::npos ? "" : name.substr(0, space);
}

// "home", "work", "other" from TYPE=, else from an X-ABLabel of the same group
// ("_$!<Home>!$_", or a label of the user's own).
std::string KindOf(const Property& address, const Card& card) {
  if (address.HasType("HOME")) return "home";
  if (address.HasType("WORK")) return "work";
  if (address.group.empty()) return "";
  // The first label of the address's group decides. Only its letters count, in lower case, so
  // "_$!<Home>!$_" gives "home", while "Cabin" gives "other". With no label in the group the kind
  // stays empty.
  for (const Property& label : card.labels) {
    if (label.group != address.group) continue;
    std::string kind;
    for (char c : Unescaped(label.value)) {
      if (std::isalpha(static_cast<unsigned char>(c))) kind += Lower(c);
    }
    return kind == "home" || kind == "work" ? kind : "other";
  }
  return "";
}

PostalAddress AddressOf(const Property& property, const Card& card, TextArena& texts, std::vector<Problem>& problems) {
  PostalAddress address;
  address.kind = KindOf(property, card);
  // 1001 is the value for no preference, so any stated one counts, whatever its number.
  address.preferred = property.Preference() <= 1000;
  auto components = Components(DecodedValue(property, problems), card.comma_lists);
  std::vector<std::string> lines = StreetLines(components);
  std::string extended = JoinedValues(components, 1, ", ");
  std::string po_box = JoinedValues(components, 0, ", ");
  for (size_t i = 0; i < lines.size(); ++i) {
    address.street.push_back(PlaceOf(property, 2));
    address.street.back().text = texts.Keep(lines[i]);
    // The extended address goes second, after the first street line and before the rest: "12 Elm
    // St", then "Apt 4".
    if (i == 0 && !extended.empty()) address.street.push_back(ComponentText(property, components, 1, ", ", texts));
  }
  if (lines.empty() && !extended.empty()) address.street.push_back(ComponentText(property, components, 1, ", ", texts));
  // The PO box is used only when there is no street line. It follows the extended address, if
  // there is one.
  if (lines.empty() && !po_box.empty()) {
    address.street.push_back(PlaceOf(property, 0));
    address.street.back().text = texts.Keep("PO BOX " + po_box);
  }
  address.city = ComponentText(property, components, 3, ", ", texts);
  address.region = ComponentText(property, components, 4, ", ", texts);
  address.postcode = ComponentText(property, components, 5, "-", texts);
  address.country = ComponentText(property, components, 6, ", ", texts);
  return address;
}

ContactCard ContactOfCard(const Card& card, TextArena& texts, std::vector<Problem>& problems) {
  ContactCard contact;
  contact.line = card.line;
  if (card.org) {
    auto components = Components(DecodedValue(*card.org, problems), card.comma_lists);
    contact.company = ComponentText(*card.org, components, 0, " ", texts);
  }
  // Comes after the company is set, because AddName compares FN with it.
  AddName(card, contact, texts, problems);
  // The preferred address first among equals; the book's order otherwise.
  for (const Property& address : card.addresses) contact.addresses.push_back(AddressOf(address, card, texts, problems));
  std::vector<const Property*> phones;
  for (const Property& phone : card.phones) {
    if (!phone.HasType("FAX") && !phone.HasType("PAGER")) phones.push_back(&phone);
  }
  // Lowest preference first, and stable, so phones of equal rank keep the card's order. PREF=1
  // goes before PREF=2, and those with no preference come last.
  std::stable_sort(phones.begin(), phones.end(),
                   [](const Property* a, const Property* b) { return a->Preference() < b->Preference(); });
  for (const Property* phone : phones) {
    contact.phones.push_back(PlaceOf(*phone));
    contact.phones.back().column = phone->value_column;
    contact.phones.back().text = texts.Keep(Unescaped(DecodedValue(*phone, problems)));
  }
  if (card.status)
    contact.status = {texts.Keep(Unescaped(card.status->value)), card.status->line, card.status->value_column, true};
  return contact;
}

}  // namespace

std::vector<ContactCard> ReadVcardContacts(std::string_view text, TextArena& texts, std::vector<Problem>& problems) {
  // Left in place, the mark would become part of the first name, and BEGIN would not be
  // recognised.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  struct {
    std::vector<ContactCard> entries;
    std::vector<Problem>& problems;
  } result{{}, problems};
  // Empty while between cards; BEGIN fills it and END takes it away.
  std::optional<Card> card;
  for (const ContentLine& content : ContentLines(text)) {
    if (content.text.find_first_not_of(" \t") == std::string::npos) continue;
    std::optional<Property> property = ParseProperty(content, result.problems);
    if (!property) continue;
    std::string value = Upper(property->value);
    if (property->name == "BEGIN" && value == "VCARD") {
      // The card begun earlier is given up, with this problem in its place, and a new one starts
      // here.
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
      result.entries.push_back(ContactOfCard(*card, texts, result.problems));
      card.reset();
    } else if (property->name == "VERSION") {
      // May come anywhere in the card, since the flag is first used at END. Without a VERSION
      // commas separate values.
      card->comma_lists = property->value != "2.1";
    } else if (property->name == "N" && !card->n) {
      // The first N, FN and ORG are kept and later ones passed over, even if the first was empty.
      // Properties with no branch here are ignored.
      card->n = property;
    } else if (property->name == "FN" && !card->fn) {
      card->fn = property;
    } else if (property->name == "ORG" && !card->org) {
      card->org = property;
    } else if (property->name == "X-ABLABEL") {
      card->labels.push_back(*property);
    } else if (property->name == "ADR") {
      card->addresses.push_back(*property);
    } else if (property->name == "TEL") {
      card->phones.push_back(*property);
    } else if (property->name == "X-LABELS-STATUS") {
      card->status = property;
    }
  }
  // A card still open at the end of the text yields no contact, only this problem at its BEGIN
  // line.
  if (card) result.problems.push_back({card->line, 1, "this vCard has no END:VCARD"});
  return result.entries;
}

VcardEntries ReadVcards(std::string_view text, const LayoutRules& rules) {
  VcardEntries result;
  // Holds the texts the cards point into, so each card has to be laid out before this goes out of
  // scope.
  TextArena texts;
  for (const ContactCard& card : ReadVcardContacts(text, texts, result.problems))
    result.entries.push_back(LayOutCard(card, rules, result.problems, result.notes).entry);
  return result;
}

}  // namespace labels
