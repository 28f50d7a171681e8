// Whether two contacts are the same person at the same address, as import's
// --skip-duplicates decides it and lablist duplicates builds on:
//
//   person   last and first name folded (transliteration.h's FoldedWords) with the blanks
//            taken out: "O'Neil", "Mary-Ann" is "ONEIL", "MARY ANN"; "García" is "GARCIA"
//   address  the words of address 1 and address 2 as one run (a unit on a line of its own
//            matches one on the street's line), folded and put in their standard forms
//            (AddressForms), and the zip; the city state too when the zip is blank, as a
//            foreign address's postcode is on its lines. Abroad (the city state a country,
//            address_standard.h's HasCountryLine) address 2 is the city line: the forms
//            take address 1 alone, and address 2 and the country follow as they are
//
// Both must be equal. A spouse with a card of their own (the same last name and address,
// another first name) is another person.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/files/label_record.h"

namespace labels {

// A contact's texts as UTF-8 (list_entry.h's ExportText of a record).
struct Contact {
  std::string last = {};
  std::string first = {};
  std::string address_1 = {};
  std::string address_2 = {};
  std::string city_state = {};
  std::string zip = {};
};
Contact ContactOf(const LabelRecord& record);

// The extension point for street forms: given the folded words of an address (lower case,
// no punctuation: "123 north main street apt 4"), puts them in the forms that make two
// writings of one address equal ("123 n main st # 4"). The plain forms leave them as they are.
class AddressForms {
 public:
  virtual ~AddressForms() = default;
  virtual void Standardize(std::vector<std::string>& words) const { (void)words; }
};
const AddressForms& PlainAddressForms();

struct ContactKey {
  std::string person;
  std::string address;
  bool operator==(const ContactKey&) const = default;
};

std::string PersonKeyOf(const Contact& contact);
std::string AddressKeyOf(const Contact& contact, const AddressForms& forms);
// The same key for ContactOf(record), made from the record's bytes.
std::string AddressKeyOf(const LabelRecord& record, const AddressForms& forms);
ContactKey KeyOf(const Contact& contact, const AddressForms& forms = PlainAddressForms());

// The contacts met so far, by key.
class ContactIndex {
 public:
  explicit ContactIndex(const AddressForms& forms = PlainAddressForms()) : forms_(forms) {}
  // The number given to the first contact that is the same person at the same address, or
  // nothing, and then this contact is kept under number.
  std::optional<int64_t> FindOrAdd(const Contact& contact, int64_t number);

 private:
  struct KeyHash {
    size_t operator()(const ContactKey& key) const;
  };
  const AddressForms& forms_;
  std::unordered_map<ContactKey, int64_t, KeyHash> numbers_;
};

}  // namespace labels
