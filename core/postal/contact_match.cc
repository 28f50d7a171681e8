#include "core/postal/contact_match.h"

#include <algorithm>
#include <functional>

#include "core/files/list_entry.h"
#include "core/postal/address_standard.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

// Appends the words of folded (FoldedWords) to words.
void AppendFoldedWords(const std::string& folded, std::vector<std::string>& words) {
  size_t start = 0;
  while (start < folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    words.emplace_back(folded, start, end - start);
    start = end + 1;
  }
}

// Appends the folded words of text to words.
void AppendWordsOf(std::string_view text, std::vector<std::string>& words) {
  AppendFoldedWords(FoldedWords(text), words);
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

namespace {

// The address key of address 1 and address 2 as folded words, and the city state and zip.
std::string AddressKeyOfFolded(const std::string& folded_1, const std::string& folded_2, std::string_view city_state,
                               std::string_view zip_text, const AddressForms& forms) {
  std::vector<std::string> words;
  words.reserve(8);
  AppendFoldedWords(folded_1, words);
  std::string zip = WithoutBlanks(zip_text);
  if (HasCountryLine(city_state, zip_text)) {
    // Abroad the lines after the street are its city line and its country: the street forms
    // read the street alone, as they read a street by its last words.
    forms.Standardize(words);
    AppendFoldedWords(folded_2, words);
    AppendWordsOf(city_state, words);
  } else {
    // The lines as one run of words, so that a unit on its own line matches one on the street's.
    AppendFoldedWords(folded_2, words);
    if (zip.empty()) AppendWordsOf(city_state, words);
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

}  // namespace

std::string AddressKeyOf(const Contact& contact, const AddressForms& forms) {
  return AddressKeyOfFolded(FoldedWords(contact.address_1), FoldedWords(contact.address_2), contact.city_state,
                            contact.zip, forms);
}

namespace {

// A field's text as ExportText makes it: its bytes themselves where they are all printable
// ASCII, as most are, else made in room.
std::string_view TextOfField(const LabelRecord& record, Field field, std::string& room) {
  std::string_view bytes = StoredText(record, field);
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 32 && c < 127; })) return bytes;
  room = ExportText(record, field);
  return room;
}

}  // namespace

std::string AddressKeyOf(const LabelRecord& record, const AddressForms& forms) {
  // Address 1 and 2 folded from their bytes, which fold as their glyphs do.
  std::string city_state_room, zip_room;
  return AddressKeyOfFolded(FoldedWordsOfBytes(StoredText(record, Field::kAddress1)),
                            FoldedWordsOfBytes(StoredText(record, Field::kAddress2)),
                            TextOfField(record, Field::kCityState, city_state_room),
                            TextOfField(record, Field::kZip, zip_room), forms);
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
