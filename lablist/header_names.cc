/*
 * Turns a column header or a --columns key into the contact field it stands for, and a field back
 * into its key. Both lookups fold the text they are given, then search a hash table built once
 * from a constant array, so case, spaces and punctuation do not matter. The two vocabularies stay
 * separate: "nachname" is a header but no key. KeyOf reads the key array itself, so the order of
 * that array matters.
 */
#include "lablist/header_names.h"

#include <unordered_map>

namespace labels {
namespace {

struct Name {
  // Must already be in folded form, as a lookup folds the text it is given but not the table: an
  // entry "Last Name" could never match.
  const char* folded;
  ContactPart part;
};

// A header has to match an entry whole once it is folded: "Address 1" becomes "address1" and is
// found, while "Home Street" becomes "homestreet", which has no entry here.
constexpr Name kHeaderNames[] = {
    {"lastname", ContactPart::kLast},
    {"last", ContactPart::kLast},
    {"surname", ContactPart::kLast},
    {"familyname", ContactPart::kLast},
    {"nachname", ContactPart::kLast},
    {"lname", ContactPart::kLast},
    {"firstname", ContactPart::kFirst},
    {"first", ContactPart::kFirst},
    {"givenname", ContactPart::kFirst},
    {"forename", ContactPart::kFirst},
    {"vorname", ContactPart::kFirst},
    {"fname", ContactPart::kFirst},
    {"middlename", ContactPart::kMiddle},
    {"middle", ContactPart::kMiddle},
    {"middleinitial", ContactPart::kMiddle},
    {"mi", ContactPart::kMiddle},
    {"name", ContactPart::kName},
    {"fullname", ContactPart::kName},
    {"contact", ContactPart::kName},
    {"contactname", ContactPart::kName},
    {"displayname", ContactPart::kName},
    {"addressee", ContactPart::kName},
    {"title", ContactPart::kTitle},
    {"prefix", ContactPart::kTitle},
    {"nameprefix", ContactPart::kTitle},
    {"salutation", ContactPart::kTitle},
    {"suffix", ContactPart::kSuffix},
    {"namesuffix", ContactPart::kSuffix},
    {"company", ContactPart::kCompany},
    {"companyname", ContactPart::kCompany},
    {"organization", ContactPart::kCompany},
    {"organisation", ContactPart::kCompany},
    {"business", ContactPart::kCompany},
    {"firm", ContactPart::kCompany},
    {"address", ContactPart::kAddress},
    {"street", ContactPart::kAddress},
    {"streetaddress", ContactPart::kAddress},
    {"address1", ContactPart::kAddress},
    {"address2", ContactPart::kAddress},
    {"address3", ContactPart::kAddress},
    {"addressline1", ContactPart::kAddress},
    {"addressline2", ContactPart::kAddress},
    {"addressline3", ContactPart::kAddress},
    {"street1", ContactPart::kAddress},
    {"street2", ContactPart::kAddress},
    {"apt", ContactPart::kAddress},
    {"suite", ContactPart::kAddress},
    {"aptsuite", ContactPart::kAddress},
    {"unit", ContactPart::kAddress},
    {"mailingaddress", ContactPart::kAddress},
    {"city", ContactPart::kCity},
    {"town", ContactPart::kCity},
    {"locality", ContactPart::kCity},
    {"ort", ContactPart::kCity},
    {"state", ContactPart::kState},
    {"st", ContactPart::kState},
    {"province", ContactPart::kState},
    {"region", ContactPart::kState},
    {"zip", ContactPart::kZip},
    {"zipcode", ContactPart::kZip},
    {"postalcode", ContactPart::kZip},
    {"postcode", ContactPart::kZip},
    {"plz", ContactPart::kZip},
    {"country", ContactPart::kCountry},
    {"countryregion", ContactPart::kCountry},
    {"nation", ContactPart::kCountry},
    {"phone", ContactPart::kPhone},
    {"phonenumber", ContactPart::kPhone},
    {"telephone", ContactPart::kPhone},
    {"tel", ContactPart::kPhone},
    {"mobile", ContactPart::kPhone},
    {"cell", ContactPart::kPhone},
    {"homephone", ContactPart::kPhone},
    {"workphone", ContactPart::kPhone},
    {"businessphone", ContactPart::kPhone},
    {"mobilephone", ContactPart::kPhone},
    {"cellphone", ContactPart::kPhone},
    {"citystatezip", ContactPart::kCityStateZip},
    {"csz", ContactPart::kCityStateZip},
    {"citystate", ContactPart::kCityStateZip},
};

// Where a part has several keys, the first is the one KeyOf returns, so "address" must stay ahead
// of "address1" and "address2".
constexpr Name kKeys[] = {
    {"last", ContactPart::kLast},        {"first", ContactPart::kFirst},
    {"middle", ContactPart::kMiddle},    {"name", ContactPart::kName},
    {"title", ContactPart::kTitle},      {"suffix", ContactPart::kSuffix},
    {"company", ContactPart::kCompany},  {"address", ContactPart::kAddress},
    {"address1", ContactPart::kAddress}, {"address2", ContactPart::kAddress},
    {"city", ContactPart::kCity},        {"state", ContactPart::kState},
    {"zip", ContactPart::kZip},          {"country", ContactPart::kCountry},
    {"phone", ContactPart::kPhone},      {"citystatezip", ContactPart::kCityStateZip},
};

using NameTable = std::unordered_map<std::string_view, ContactPart>;

template <size_t N>
NameTable TableOf(const Name (&names)[N]) {
  // The keys are views of the string literals, which last as long as the program, so nothing is
  // copied. If a name were listed twice, emplace would keep the first entry.
  NameTable table;
  for (const Name& entry : names) table.emplace(entry.folded, entry.part);
  return table;
}

std::optional<ContactPart> Find(const NameTable& table, std::string_view name) {
  // The folded string is a temporary that lives to the end of this statement, long enough for the
  // search.
  auto it = table.find(FoldedHeader(name));
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string FoldedHeader(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 128) {
      // The cast in the condition matters where char is signed: a UTF-8 byte such as C3 would be
      // negative there and get lost.
      folded += c;
    }
  }
  return folded;
}

std::optional<ContactPart> PartOfHeader(std::string_view name) {
  // Built on the first call and shared by the later ones.
  static const NameTable table = TableOf(kHeaderNames);
  return Find(table, name);
}

std::optional<ContactPart> PartOfKey(std::string_view key) {
  static const NameTable table = TableOf(kKeys);
  return Find(table, key);
}

const char* KeyOf(ContactPart part) {
  for (const Name& key : kKeys) {
    if (key.part == part) return key.folded;
  }
  // Reached for a part without an entry in kKeys, so a new part needs one to have a key.
  return "";
}

}  // namespace labels
