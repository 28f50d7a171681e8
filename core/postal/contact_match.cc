#include "core/postal/contact_match.h"

#include <functional>

#include "core/files/list_entry.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string folded = FoldedWords(text);
  size_t start = 0;
  while (start < folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    words.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string WithoutBlanks(std::string_view text) {
  std::string joined;
  for (std::string& word : WordsOf(text)) joined += word;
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
  // The lines as one run of words, so that a unit on its own line matches one on the street's.
  std::vector<std::string> words = WordsOf(contact.address_1);
  std::vector<std::string_view> more = {contact.address_2};
  if (WordsOf(contact.zip).empty()) more.push_back(contact.city_state);
  for (std::string_view line : more) {
    for (std::string& word : WordsOf(line)) words.push_back(std::move(word));
  }
  forms.Standardize(words);
  std::string key;
  for (const std::string& word : words) key += word + " ";
  return key + "\n" + WithoutBlanks(contact.zip);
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
