#include "core/postal/country_formats.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/text/transliteration.h"

namespace labels {

namespace {

const CountryFormat* FindCountryOfName(std::string_view name) {
  const std::string folded = FoldedWords(name);
  const std::span<const CountryName> names(kCountryNames, kCountryNameCount);
  const auto found =
      std::lower_bound(names.begin(), names.end(), folded,
                       [](const CountryName& entry, const std::string& key) { return entry.folded < key; });
  if (found == names.end() || found->folded != folded) return nullptr;
  return &kCountryFormats[found->country];
}

}  // namespace

std::span<const CountryFormat> CountryFormats() { return {kCountryFormats, kCountryFormatCount}; }

const CountryFormat* FindCountry(std::string_view name) {
  // A list names its few countries on row after row: each name is looked up once.
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  thread_local std::unordered_map<std::string, const CountryFormat*, Hash, std::equal_to<>> found;
  if (auto known = found.find(name); known != found.end()) return known->second;
  const CountryFormat* country = FindCountryOfName(name);
  if (found.size() < 1024) found.emplace(name, country);  // a file of countless spellings is looked up as it goes
  return country;
}

bool WritesInCapitals(const CountryFormat& country, char field) {
  return country.upper.find(field) != std::string_view::npos;
}

}  // namespace labels
