#include "core/postal/contact_match.h"

#include <algorithm>
#include <functional>

#include "core/files/list_entry.h"
#include "core/postal/address_standard.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

// Appends the folded words of text to words.
void AppendWordsOf(std::string_view text, std::vector<std::string>& words) {
  std::string folded = FoldedWords(text);
  size_t start = 0;
  while (start < folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    words.emplace_back(folded, start, end - start);
    start = end + 1;
  }
}

std::string WithoutBlanks(std::string_view text) {
  std::string joined = FoldedWords(text);
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  return joined;
}

}  // namespace

Contact ContactOf(const LabelRecord& record) {
  return {ExportText(record, Field::kLastName),  ExportText(record, Field::kFirstName),
          ExportText(record, Field::kAddress1),  ExportText(record, Field::kAddress2),
          ExportText(record, Field::kCityState), ExportText(record, Field::kZip)};
}

const AddressForms& PlainAddressForms() {
  static const AddressForms plain;
  return plain;
}

std::string PersonKeyOf(const Contact& contact) {
  return WithoutBlanks(contact.last) + "\n" + WithoutBlanks(contact.first);
}

std::string AddressKeyOf(const Contact& contact, const AddressForms& forms) {
  std::vector<std::string> words;
  words.reserve(8);
  AppendWordsOf(contact.address_1, words);
  std::string zip = WithoutBlanks(contact.zip);
  if (HasCountryLine(contact.city_state, contact.zip)) {
    // Abroad the lines after the street are its city line and its country: the street forms
    // read the street alone, as they read a street by its last words.
    forms.Standardize(words);
    AppendWordsOf(contact.address_2, words);
    AppendWordsOf(contact.city_state, words);
  } else {
    // The lines as one run of words, so that a unit on its own line matches one on the street's.
    AppendWordsOf(contact.address_2, words);
    if (zip.empty()) AppendWordsOf(contact.city_state, words);
    forms.Standardize(words);
  }
  std::string key;
  for (const std::string& word : words) {
    key += word;
    key += ' ';
  }
  key += '\n';
  key += zip;
  return key;
}

ContactKey KeyOf(const Contact& contact, const AddressForms& forms) {
  return {PersonKeyOf(contact), AddressKeyOf(contact, forms)};
}

size_t ContactIndex::KeyHash::operator()(const ContactKey& key) const {
  return std::hash<std::string>()(key.person) * 31 + std::hash<std::string>()(key.address);
}

std::optional<int64_t> ContactIndex::FindOrAdd(const Contact& contact, int64_t number) {
  auto [it, fresh] = numbers_.emplace(KeyOf(contact, forms_), number);
  if (fresh) return std::nullopt;
  return it->second;
}

}  // namespace labels
