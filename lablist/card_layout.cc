#include "lablist/card_layout.h"

#include <algorithm>
#include <cctype>

#include "core/postal/country_formats.h"
#include "core/postal/postcode_shape.h"
#include "core/text/cp437.h"
#include "core/text/cp437_case.h"
#include "core/text/latin_upper.h"
#include "core/text/quoted_value.h"
#include "core/text/utf8.h"
#include "lablist/abroad_layout.h"
#include "lablist/phone_split.h"
#include "lablist/zip3_states.h"
#include "lablist/zip_reading.h"

namespace labels {
namespace {

constexpr size_t kFirstNameWidth = 27, kLastNameWidth = 13, kAddressWidth = 41;

std::string_view TrimmedView(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

// The value's place given to another value.
template <class Text>
void SetPlace(SourceText& value, const SourceValue<Text>& place) {
  value.line = place.line;
  value.column = place.column;
  value.character_column = place.character_column;
}

// The value with its place.
void SetValue(SourceText& value, const SourceView& from) {
  SetPlace(value, from);
  value.text.assign(from.text);
}

// The value trimmed, with its place.
void SetTrimmed(SourceText& value, const SourceView& from) {
  SetPlace(value, from);
  value.text.assign(TrimmedView(from.text));
}

// A view of the value, with its place.
SourceView ViewOf(const SourceText& value) { return {value.text, value.line, value.column, value.character_column}; }

// Values joined into one, as JoinedTexts joins them, in the room the value has.
class Joiner {
 public:
  Joiner(SourceText& joined, std::string_view separator) : joined_(joined), separator_(separator) {
    joined_.text.clear();
    SetPlace(joined_, SourceView{});
  }
  Joiner& Add(const SourceView& value) {
    std::string_view text = TrimmedView(value.text);
    if (text.empty()) return *this;
    if (joined_.text.empty()) {
      SetPlace(joined_, value);
      joined_.text.assign(text);
    } else {
      joined_.text.append(separator_).append(text);
    }
    return *this;
  }

 private:
  SourceText& joined_;
  std::string_view separator_;
};

// The values with their blanks trimmed, the empty ones left out, joined by separator.
std::string JoinedTexts(const std::vector<SourceView>& values, std::string_view separator) {
  std::string joined;
  for (const SourceView& value : values) {
    std::string_view text = TrimmedView(value.text);
    if (text.empty()) continue;
    if (!joined.empty()) joined.append(separator);
    joined.append(text);
  }
  return joined;
}

struct Sayer {
  bool strict;
  std::vector<Problem>& problems;
  std::vector<Problem>& notes;
  int line;

  template <class Text>
  void Note(const SourceValue<Text>& place, std::string message) const {
    Add(notes, place, std::move(message));
  }
  // A change the data allows, refused when strict.
  template <class Text>
  void Lenient(const SourceValue<Text>& place, std::string message) const {
    Add(strict ? problems : notes, place, std::move(message));
  }
  // The same with a field's title put before it ("zip: "), in the message's own room.
  template <class Text>
  void Lenient(const SourceValue<Text>& place, std::string_view title, std::string&& message) const {
    Lenient(place, std::move(message.insert(0, title)));
  }
  template <class Text>
  void Add(std::vector<Problem>& to, const SourceValue<Text>& place, std::string message) const {
    to.push_back({place.line ? place.line : line, place.column, std::move(message)});
  }
};

std::string Describe(const PostalAddress& address) {
  std::vector<SourceView> parts = address.street;
  std::string locality = JoinedTexts({address.city, address.region, address.postcode}, " ");
  parts.push_back({locality});
  parts.push_back(address.country);
  return JoinedTexts(parts, ", ");
}

// Of the addresses given (not empty): the first of the kind chosen, else the first preferred,
// else the first.
const PostalAddress* Choose(const std::vector<PostalAddress>& addresses, AddressChoice choice) {
  const PostalAddress *first = nullptr, *preferred = nullptr;
  const char* kind = choice == AddressChoice::kHome ? "home" : "work";
  for (const PostalAddress& address : addresses) {
    if (address.Empty()) continue;
    if (choice == AddressChoice::kFirst) return &address;
    if (address.kind == kind) return &address;
    if (!first) first = &address;
    if (!preferred && address.preferred) preferred = &address;
  }
  return preferred ? preferred : first;
}

void SayOthers(const std::vector<PostalAddress>& addresses, const PostalAddress& chosen, const Sayer& say) {
  std::string others;
  for (const PostalAddress& address : addresses) {
    if (&address == &chosen || address.Empty()) continue;
    others += std::string(others.empty() ? "" : "; ") + (address.kind.empty() ? "" : address.kind + " ") +
              QuotedValue(Describe(address));
  }
  if (others.empty()) return;
  SourceView place = chosen.street.empty() ? chosen.city : chosen.street.front();
  say.Note(place, "address: took the " + (chosen.kind.empty() ? std::string("first") : chosen.kind) + " address " +
                      QuotedValue(Describe(chosen)) + "; left out " + others + " (--address home|work|first)");
}

// A title before the first name ("DR. MARIA") and a suffix after the last ("GARCIA JR")
// where they fit the field, else left out with a note.
void AddTitleAndSuffix(const ContactCard& card, ListEntry& entry, const Sayer& say) {
  if (card.title.text.empty() && card.suffix.text.empty()) return;
  struct Part {
    const SourceView& value;
    Field field;
    size_t width;
    bool before;
    const char* what;
  };
  for (const Part& part : {Part{card.title, Field::kFirstName, kFirstNameWidth, true, "title"},
                           Part{card.suffix, Field::kLastName, kLastNameWidth, false, "suffix"}}) {
    std::string text = Trimmed(part.value.text);
    if (text.empty()) continue;
    std::string name = Trimmed(entry[part.field].text);
    std::string joined = name.empty() ? text : part.before ? text + " " + name : name + " " + text;
    if (CodePointCount(joined) <= part.width) {
      entry[part.field].text = joined;
    } else {
      say.Lenient(part.value, std::string(part.what) + ": " + QuotedValue(text) + " left out: " + QuotedValue(joined) +
                                  " is longer than the " + std::string(FieldTitleOf(part.field)) + "'s " +
                                  std::to_string(part.width) + " characters");
    }
  }
}

// The company as a name: the first name's field, and on into the last name's at a blank.
void NameOfCompany(const SourceView& company, ListEntry& entry) {
  std::string name = Trimmed(company.text);
  SetPlace(entry[Field::kFirstName], company);
  entry[Field::kFirstName].text = name;
  entry[Field::kLastName] = {"", company.line, company.column, company.character_column};
  if (CodePointCount(name) <= kFirstNameWidth) return;
  for (size_t blank = name.rfind(' '); blank != std::string::npos && blank > 0; blank = name.rfind(' ', blank - 1)) {
    std::string first = name.substr(0, blank), last = name.substr(blank + 1);
    if (CodePointCount(first) <= kFirstNameWidth && CodePointCount(last) <= kLastNameWidth) {
      entry[Field::kFirstName].text = first;
      entry[Field::kLastName].text = last;
      return;
    }
    if (CodePointCount(last) > kLastNameWidth) return;
  }
}

// An address abroad by its country's format (abroad_layout.h): address 1 placed at the street,
// address 2 at the city (or the postcode), each note at its value.
// The street's lines that are not blank.
std::vector<const SourceView*> StreetLines(const PostalAddress& address) {
  std::vector<const SourceView*> lines;
  for (const SourceView& line : address.street) {
    if (!TrimmedView(line.text).empty()) lines.push_back(&line);
  }
  return lines;
}

void LayOutByFormat(const CountryFormat& country, const PostalAddress& address, ListEntry& entry, const Sayer& say) {
  const std::vector<const SourceView*> street = StreetLines(address);
  AbroadAddress abroad;
  for (const SourceView* line : street) abroad.street.emplace_back(TrimmedView(line->text));
  abroad.city = address.city.text;
  abroad.region = address.region.text;
  abroad.postcode = address.postcode.text;
  AbroadLines laid = LayOutAbroad(country, abroad);
  const SourceView& locality = TrimmedView(address.city.text).empty() ? address.postcode : address.city;
  SetPlace(entry[Field::kAddress1], street.empty() ? locality : *street.front());
  entry[Field::kAddress1].text.swap(laid.address1);
  SetPlace(entry[Field::kAddress2], locality);
  entry[Field::kAddress2].text.swap(laid.address2);
  SetPlace(entry[Field::kCityState], address.country);
  entry[Field::kCityState].text.swap(laid.country);
  for (const AbroadLines::Note& note : laid.notes) {
    const SourceView& place = note.field == 'A'   ? (street.empty() ? address.country : *street.front())
                              : note.field == 'C' ? address.city
                              : note.field == 'S' ? address.region
                                                  : address.postcode;
    say.Note(place, note.text);
  }
}

bool AllDigits(std::string_view text, size_t most) {
  return text.size() <= most && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The country of an address that names none, from a postcode that is no US zip: the one
// country whose postcodes have its shape (core/postal/postcode_shape.h); else the postcode is
// left out, with a note (a problem when strict), so that no wrong zip is stored.
const CountryFormat* CountryOfPostcode(PostalAddress& address, const Sayer& say) {
  if (!Trimmed(address.country.text).empty()) return nullptr;
  std::string postcode = Trimmed(address.postcode.text);
  if (postcode.empty()) return nullptr;
  ReadZipCode zip = ReadZip(postcode, StateCodeOf(address.region.text));
  if (AllDigits(zip.zip, 5) && zip.zip.size() == 5) return nullptr;
  if (const CountryFormat* country = OnlyCountryWithPostcode(postcode)) {
    say.Note(address.postcode, "zip: " + QuotedValue(postcode) + " is no US zip but a postcode of " +
                                   std::string(country->name) + " alone: read as an address there");
    address.country = {country->name, address.postcode.line, address.postcode.column,
                       address.postcode.character_column};
    return country;
  }
  say.Lenient(address.postcode, "zip: " + QuotedValue(postcode) +
                                    " is neither a US zip nor the postcode of one country alone; left out (a "
                                    "country column tells where it is)");
  if (!say.strict) address.postcode.text = {};
  return nullptr;
}

void LayOutAddress(const PostalAddress& given, bool country_column, const SourceView* company, ListEntry& entry,
                   const Sayer& say) {
  std::optional<PostalAddress> changed;  // by the postcode, in a file with no country column
  const CountryFormat* inferred = country_column ? nullptr : CountryOfPostcode(changed.emplace(given), say);
  const PostalAddress& address = changed ? *changed : given;
  bool united_states = !inferred && NamesUnitedStates(address.country.text);
  if (!united_states) {
    if (company) {
      say.Lenient(*company, "company: " + QuotedValue(company->text) +
                                " left out: the street, the city line and the country of an address abroad "
                                "take the record's three address lines");
    }
    if (const CountryFormat* country = inferred ? inferred : FindCountry(address.country.text)) {
      LayOutByFormat(*country, address, entry, say);
      return;
    }
    say.Note(address.country, "country: \"" + Trimmed(address.country.text) +
                                  "\" is no country whose address format lablist knows: laid out as street, "
                                  "\"CITY REGION POSTCODE\", country");
    Joiner street(entry[Field::kAddress1], ", ");
    for (const SourceView& line : address.street) street.Add(line);
    Joiner(entry[Field::kAddress2], " ").Add(address.city).Add(address.region).Add(address.postcode);
    entry[Field::kAddress2].text = PostalUpper(entry[Field::kAddress2].text);
    SetPlace(entry[Field::kCityState], address.country);
    entry[Field::kCityState].text = PostalUpper(TrimmedView(address.country.text));
    return;
  }
  // The street whole on address 2 below the company, else its first line on address 1 and
  // the others joined on address 2.
  SourceText& line_2 = entry[Field::kAddress2];
  if (company) {  // whether the whole street fits there
    Joiner whole(line_2, ", ");
    for (const SourceView& line : address.street) whole.Add(line);
  }
  if (company && CodePointCount(line_2.text) <= kAddressWidth) {
    SetTrimmed(entry[Field::kAddress1], *company);
  } else {
    if (company) {
      say.Lenient(*company, "company: " + QuotedValue(company->text) + " left out: the street " +
                                QuotedValue(line_2.text) + " needs both address lines");
    }
    auto first = std::find_if(address.street.begin(), address.street.end(),
                              [](const SourceView& line) { return !TrimmedView(line.text).empty(); });
    if (first != address.street.end()) SetTrimmed(entry[Field::kAddress1], *first);
    Joiner rest(line_2, ", ");
    for (auto line = first == address.street.end() ? first : first + 1; line != address.street.end(); ++line)
      rest.Add(*line);
  }
  Joiner(entry[Field::kCityState], ", ").Add(address.city).Add(address.region);
  ReadZipCode zip = ReadZip(TrimmedView(address.postcode.text), StateCodeOf(address.region.text));
  SetPlace(entry[Field::kZip], address.postcode);
  entry[Field::kZip].text.swap(zip.zip);
  if (!zip.note.empty()) say.Lenient(address.postcode, "zip: ", std::move(zip.note));
}

void LayOutPhone(const SourceView& phone, ListEntry& entry, const Sayer& say) {
  SplitPhone split = SplitPhoneNumber(phone.text);
  if (!split.note.empty()) {
    say.Lenient(phone, "phone number: ", std::move(split.note));
    if (say.strict) return;
  }
  entry[Field::kAreaCode] = {split.area_code, phone.line, phone.column, phone.character_column};
  entry[Field::kPhoneNumber] = {split.number, phone.line, phone.column, phone.character_column};
}

// A row of lablist's own columns whose zip is too long for its field to be one (a zip that
// fits is kept as it is, so that an export comes back byte for byte): laid out abroad when
// one country alone has postcodes of its shape, the city state its city (and region after a
// comma), else the zip left out.
void LayOutOwnAbroad(ListEntry& entry, const Sayer& say) {
  SourceText& zip = entry[Field::kZip];
  if (Trimmed(zip.text).size() <= WidthOf(Field::kZip)) return;
  PostalAddress address;
  for (Field field : {Field::kAddress1, Field::kAddress2}) {
    if (!TrimmedView(entry[field].text).empty()) address.street.push_back(ViewOf(entry[field]));
  }
  std::string_view city_state = entry[Field::kCityState].text;
  size_t comma = city_state.rfind(',');
  address.city = ViewOf(entry[Field::kCityState]);
  address.city.text = TrimmedView(city_state.substr(0, comma));
  address.region = ViewOf(entry[Field::kCityState]);
  address.region.text = comma == std::string::npos ? "" : TrimmedView(city_state.substr(comma + 1));
  address.postcode = ViewOf(zip);
  // The views are of the entry's own fields, which LayOutByFormat reads before it fills them.
  const CountryFormat* country = CountryOfPostcode(address, say);
  if (!country) {
    if (address.postcode.text.empty()) zip.text.clear();  // left out
    return;
  }
  LayOutByFormat(*country, address, entry, say);
  zip.text.clear();
}

}  // namespace

bool PostalAddress::Empty() const {
  auto blank = [](const SourceView& value) { return value.text.find_first_not_of(" \t") == std::string_view::npos; };
  return std::all_of(street.begin(), street.end(), blank) && blank(city) && blank(region) && blank(postcode) &&
         blank(country);
}

void LayOutCard(const ContactCard& card, const LayoutRules& rules, std::vector<Problem>& problems,
                std::vector<Problem>& notes, LaidOut& laid) {
  Sayer say{rules.strict, problems, notes, card.line};
  laid.has_address = false;
  ListEntry& entry = laid.entry;
  entry.line = card.line;
  for (SourceText& value : entry.fields) {
    value.text.clear();
    SetPlace(value, SourceView{"", card.line});
  }
  bool has_name = !TrimmedView(card.last.text).empty() || !TrimmedView(card.first.text).empty();
  bool has_company = !TrimmedView(card.company.text).empty();
  if (has_name) {
    SetValue(entry[Field::kLastName], card.last);
    SetValue(entry[Field::kFirstName], card.first);
    AddTitleAndSuffix(card, entry, say);
  } else if (has_company) {
    NameOfCompany(card.company, entry);
  }
  if (const PostalAddress* address = Choose(card.addresses, rules.address)) {
    laid.has_address = true;
    LayOutAddress(*address, card.country_column, has_name && has_company ? &card.company : nullptr, entry, say);
    SayOthers(card.addresses, *address, say);
  } else if (has_name && has_company) {
    SetTrimmed(entry[Field::kAddress1], card.company);
  }
  for (const SourceView& phone : card.phones) {
    if (TrimmedView(phone.text).empty()) continue;
    LayOutPhone(phone, entry, say);
    break;
  }
  SetValue(entry[Field::kStatus], card.status);
}

LaidOut LayOutCard(const ContactCard& card, const LayoutRules& rules, std::vector<Problem>& problems,
                   std::vector<Problem>& notes) {
  LaidOut laid;
  LayOutCard(card, rules, problems, notes, laid);
  return laid;
}

void MendOwnEntry(ListEntry& entry, bool strict, std::vector<Problem>& problems, std::vector<Problem>& notes) {
  Sayer say{strict, problems, notes, entry.line};
  SourceText& zip = entry[Field::kZip];
  ReadZipCode read = ReadZip(zip.text, StateOfCityState(entry[Field::kCityState].text));
  if (!read.note.empty()) {
    say.Lenient(zip, "zip: ", std::move(read.note));
    if (!strict) zip.text = read.zip;
  }
  LayOutOwnAbroad(entry, say);
  SourceText& area = entry[Field::kAreaCode];
  SourceText& number = entry[Field::kPhoneNumber];
  if (AllDigits(area.text, 3) && AllDigits(number.text, 7)) return;
  std::string written = Trimmed(area.text + " " + number.text);
  SplitPhone split = SplitPhoneNumber(written);
  if (split.note.empty()) {
    split.note = QuotedValue(written) + " stored as " +
                 (split.area_code.empty() ? "" : "area code " + split.area_code + ", ") + "number " + split.number;
  }
  say.Lenient(number.column ? number : area, "phone number: ", std::move(split.note));
  if (strict) return;
  area.text = split.area_code;
  number.text = split.number;
}

}  // namespace labels
