#include "core/postal/address_standard.h"

#include <cctype>
#include <optional>

#include "core/postal/postal_tables.h"
#include "core/text/cp437_case.h"
#include "core/text/upper_case.h"

namespace labels {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsWordByte(char c) { return IsAsciiAlnum(c) || c == '&' || static_cast<unsigned char>(c) >= 128; }

// Upper case, punctuation off, split into words. A period or apostrophe joins what it
// stands between ("N." gives "N", "O'NEIL" gives "ONEIL"); a hyphen or slash between two
// digits stays; "#" is a word of its own; anything else separates words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (IsWordByte(c)) {
      word += Cp437Upper(c);
    } else if (c == '.' || c == '\'') {
      continue;
    } else if ((c == '-' || c == '/') && !word.empty() && IsDigit(word.back()) && i + 1 < line.size() &&
               IsDigit(line[i + 1])) {
      word += c;
    } else if (c == '#') {
      end_word();
      words.emplace_back("#");
    } else {
      end_word();
    }
  }
  end_word();
  return words;
}

std::string Joined(const std::vector<std::string>& words, size_t from = 0, size_t to = std::string::npos) {
  std::string text;
  for (size_t i = from; i < words.size() && i < to; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return text;
}

bool IsRange(const std::string& word) {
  if (word.size() == 1 && IsAsciiAlnum(word[0])) return true;
  for (char c : word) {
    if (IsDigit(c)) return true;
  }
  return false;
}

bool IsSuffix(const std::string& word) { return StandardSuffix(word).has_value(); }

// Where the unit designator of the words is, or npos.
size_t UnitAt(const std::vector<std::string>& words) {
  size_t n = words.size();
  if (n >= 2 && IsRange(words[n - 1])) {
    if (words[n - 2] == "#") return n - 2;
    std::optional<UnitDesignator> unit = StandardUnitDesignator(words[n - 2]);
    if (unit && unit->needs_range) return n - 2;
  }
  if (n >= 3) {
    std::optional<UnitDesignator> unit = StandardUnitDesignator(words[n - 1]);
    if (unit && !unit->needs_range && IsSuffix(words[n - 2])) return n - 1;
  }
  return std::string::npos;
}

// The street words from..to (house number and unit excluded) in standard form.
void StandardStreet(std::vector<std::string>& words, size_t from, size_t to) {
  if (to - from >= 3 && StandardDirectional(words[to - 1]) && IsSuffix(words[to - 2])) {
    words[to - 1] = std::string(*StandardDirectional(words[to - 1]));
    --to;
  }
  if (to - from >= 2 && IsSuffix(words[to - 1])) {
    words[to - 1] = std::string(*StandardSuffix(words[to - 1]));
    --to;
  }
  if (to - from >= 2 && StandardDirectional(words[from])) words[from] = std::string(*StandardDirectional(words[from]));
}

// "PO BOX", "P O BOX", "POST OFFICE BOX", "RURAL ROUTE": how many leading words, and the
// standard words for them.
std::optional<std::pair<size_t, std::string>> LeadingForm(const std::vector<std::string>& words) {
  auto starts = [&](std::initializer_list<const char*> lead) {
    size_t i = 0;
    for (const char* word : lead) {
      if (i >= words.size() || words[i] != word) return false;
      ++i;
    }
    return true;
  };
  if (starts({"PO", "BOX"})) return std::pair<size_t, std::string>{2, "PO BOX"};
  if (starts({"P", "O", "BOX"})) return std::pair<size_t, std::string>{3, "PO BOX"};
  if (starts({"POST", "OFFICE", "BOX"})) return std::pair<size_t, std::string>{3, "PO BOX"};
  if (starts({"RURAL", "ROUTE"})) return std::pair<size_t, std::string>{2, "RR"};
  return std::nullopt;
}

StandardWords StandardWordsOf(std::vector<std::string> words) {
  StandardWords result;
  if (std::optional<std::pair<size_t, std::string>> lead = LeadingForm(words)) {
    words.erase(words.begin(), words.begin() + static_cast<long>(lead->first));
    words.insert(words.begin(), lead->second);
    result.words = std::move(words);
    return result;
  }
  size_t unit = UnitAt(words);
  bool house_number = !words.empty() && IsDigit(words[0][0]);
  if (house_number || unit == 0) {
    if (unit != std::string::npos) {
      if (words[unit] != "#") words[unit] = std::string(StandardUnitDesignator(words[unit])->standard);
      result.unit = unit;
    }
    if (house_number) StandardStreet(words, 1, unit == std::string::npos ? words.size() : unit);
  }
  result.words = std::move(words);
  return result;
}

// The street forms for comparing addresses (contact_match.h): the standard words, every
// unit designator as "#", and a range left alone at the end after a suffix or directional
// taken as a unit, as the folded words of "123 MAIN ST #4" are "123 main st 4" (but not a
// directional: "12 PARK AVE S" is South).
class StandardForms : public AddressForms {
 public:
  void Standardize(std::vector<std::string>& words) const override {
    for (std::string& word : words) {
      for (char& c : word) c = Upper(c);
    }
    size_t n = words.size();
    if (n >= 3 && UnitAt(words) == std::string::npos && IsDigit(words[0][0]) && IsRange(words[n - 1]) &&
        !StandardDirectional(words[n - 1]) && (IsSuffix(words[n - 2]) || StandardDirectional(words[n - 2]))) {
      words.insert(words.end() - 1, "#");
    }
    StandardWords standard = StandardWordsOf(std::move(words));
    words = std::move(standard.words);
    if (standard.unit != std::string::npos) words[standard.unit] = "#";
    for (std::string& word : words) {
      for (char& c : word) c = Lower(c);
    }
  }
};

}  // namespace

const AddressForms& StandardAddressForms() {
  static const StandardForms forms;
  return forms;
}

StandardWords StandardAddressWords(std::string_view line) { return StandardWordsOf(Words(line)); }

std::string StandardAddressLine(std::string_view line) { return Joined(StandardAddressWords(line).words); }

namespace {

// A city line's words: the city, the state (its code when it names one) and a ZIP Code at
// the end.
struct CityLineWords {
  std::vector<std::string> city, state;
  std::string zip;
  bool names_state = false;
};

CityLineWords CityLineWordsOf(std::string_view line) {
  CityLineWords words;
  size_t comma = line.rfind(',');
  words.city = Words(line.substr(0, comma == std::string_view::npos ? line.size() : comma));
  if (comma != std::string_view::npos) words.state = Words(line.substr(comma + 1));
  // A ZIP Code at the end stays at the end.
  std::vector<std::string>& last = comma == std::string_view::npos ? words.city : words.state;
  if (!last.empty() && IsDigit(last.back()[0])) {
    words.zip = last.back();
    last.pop_back();
  }
  if (comma != std::string_view::npos) {
    std::optional<std::string_view> code = StateAbbreviation(Joined(words.state));
    words.names_state = code.has_value();
    if (code) words.state = {std::string(*code)};
  } else {
    // The longest state name that leaves a city name before it.
    std::vector<std::string>& city = words.city;
    for (size_t length = std::min<size_t>(4, city.size() > 0 ? city.size() - 1 : 0); length >= 1; --length) {
      std::optional<std::string_view> code = StateAbbreviation(Joined(city, city.size() - length));
      if (code) {
        city.resize(city.size() - length);
        words.state = {std::string(*code)};
        words.names_state = true;
        break;
      }
    }
  }
  return words;
}

}  // namespace

std::string StandardCityLine(std::string_view line) {
  CityLineWords parts = CityLineWordsOf(line);
  std::vector<std::string> words = parts.city;
  words.insert(words.end(), parts.state.begin(), parts.state.end());
  if (!parts.zip.empty()) words.push_back(parts.zip);
  return Joined(words);
}

bool HasCountryLine(std::string_view city_line, std::string_view zip) {
  if (zip.find_first_not_of(' ') != std::string_view::npos) return false;
  CityLineWords words = CityLineWordsOf(city_line);
  return !words.names_state && words.zip.empty() && !words.city.empty();
}

}  // namespace labels
