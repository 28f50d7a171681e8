/*
 * Splits a whole name into title, first name, last name and suffix by word lists and commas.
 * SplitWholeName cuts the text at its commas, sets aside later pieces made only of suffixes, and
 * then takes either the piece before the comma or the final word with its particles as the last
 * name. In both cases TakeTitleAndSuffix strips the ends first.
 */
#include "lablist/name_split.h"

#include <algorithm>
#include <vector>

#include "lablist/header_names.h"

namespace labels {
namespace {

// Entries in these three tables must be spelled as FoldedHeader gives a word, since IsOneOf folds
// only the name's word and not the entry.
constexpr std::string_view kTitles[] = {"mr", "mrs", "ms",  "miss", "mx",   "dr",   "prof", "rev",
                                        "fr", "hon", "sir", "dame", "herr", "frau", "mme",  "mlle"};
constexpr std::string_view kSuffixes[] = {"jr", "sr", "ii", "iii", "iv", "phd", "md", "esq", "dds", "cpa"};
constexpr std::string_view kParticles[] = {"van", "von", "de", "da",  "del", "della", "der", "den", "di",
                                           "du",  "la",  "le", "dos", "das", "ten",   "ter", "bin", "al"};

template <size_t N>
bool IsOneOf(const std::string_view (&words)[N], std::string_view word) {
  std::string folded = FoldedHeader(word);
  return std::find(std::begin(words), std::end(words), folded) != std::end(words);
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string Joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

bool AllSuffixes(const std::vector<std::string>& words) {
  return !words.empty() &&
         std::all_of(words.begin(), words.end(), [](const std::string& word) { return IsOneOf(kSuffixes, word); });
}

// Titles off the front and suffixes off the end of words, into parts.
void TakeTitleAndSuffix(std::vector<std::string>& words, NameParts& parts) {
  // Both loops stop while one word is left, so a name that is only "Dr." keeps it as a name and
  // callers can count on a word remaining.
  size_t first = 0;
  while (first + 1 < words.size() && IsOneOf(kTitles, words[first])) ++first;
  size_t end = words.size();
  while (end > first + 1 && IsOneOf(kSuffixes, words[end - 1])) --end;
  parts.title = Joined(words, 0, first);
  std::string suffix = Joined(words, end, words.size());
  // Suffixes found here stood before those set off by commas, so they go in front: "John Smith
  // Jr., PhD" gives "Jr. PhD".
  if (!suffix.empty()) parts.suffix = parts.suffix.empty() ? suffix : suffix + " " + parts.suffix;
  words = std::vector<std::string>(words.begin() + static_cast<ptrdiff_t>(first),
                                   words.begin() + static_cast<ptrdiff_t>(end));
}

}  // namespace

NameParts SplitWholeName(std::string_view name) {
  NameParts parts;
  // The parts between commas; one that is only suffixes ("Jr.", "PhD") is the suffix.
  std::vector<std::vector<std::string>> pieces;
  std::vector<std::string> suffixes;
  for (size_t start = 0; start <= name.size();) {
    size_t comma = std::min(name.find(',', start), name.size());
    std::vector<std::string> words = WordsOf(name.substr(start, comma - start));
    // The first piece is never taken as a suffix, so a name always has a piece to build on if it
    // has any word.
    if (!pieces.empty() && AllSuffixes(words)) {
      suffixes.insert(suffixes.end(), words.begin(), words.end());
    } else if (!words.empty()) {
      pieces.push_back(std::move(words));
    }
    start = comma + 1;
  }
  parts.suffix = Joined(suffixes, 0, suffixes.size());
  if (pieces.empty()) return parts;
  if (pieces.size() > 1) {  // "García, Maria": the last name first
    std::vector<std::string> first;
    for (size_t i = 1; i < pieces.size(); ++i) first.insert(first.end(), pieces[i].begin(), pieces[i].end());
    TakeTitleAndSuffix(first, parts);
    parts.last = Joined(pieces[0], 0, pieces[0].size());
    parts.first = Joined(first, 0, first.size());
    return parts;
  }
  std::vector<std::string>& words = pieces[0];
  TakeTitleAndSuffix(words, parts);
  // Starts at the final word and moves back over particles, but never onto the first word: "Maria
  // de la Cruz" goes from 3 to 1, giving "Maria" and "de la Cruz", while "Van Morrison" keeps
  // "Van" as the first name. A single word leaves last at 0 and the first name empty.
  size_t last = words.size() - 1;
  while (last > 1 && IsOneOf(kParticles, words[last - 1])) --last;
  parts.last = Joined(words, last, words.size());
  parts.first = Joined(words, 0, last);
  return parts;
}

}  // namespace labels
