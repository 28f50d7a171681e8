#include "core/postal/country_formats.h"

#include <algorithm>
#include <string>

#include "core/text/transliteration.h"

namespace labels {

std::span<const CountryFormat> CountryFormats() { return {kCountryFormats, kCountryFormatCount}; }

const CountryFormat* FindCountry(std::string_view name) {
  const std::string folded = FoldedWords(name);
  const std::span<const CountryName> names(kCountryNames, kCountryNameCount);
  const auto found =
      std::lower_bound(names.begin(), names.end(), folded,
                       [](const CountryName& entry, const std::string& key) { return entry.folded < key; });
  if (found == names.end() || found->folded != folded) return nullptr;
  return &kCountryFormats[found->country];
}

bool WritesInCapitals(const CountryFormat& country, char field) {
  return country.upper.find(field) != std::string_view::npos;
}

}  // namespace labels
