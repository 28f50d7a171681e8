#include "lablist/abroad_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <tuple>

#include "core/postal/postcode_shape.h"
#include "core/text/cp437.h"
#include "core/text/cp437_case.h"
#include "core/text/latin_upper.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

constexpr size_t kLineWidth = 41;
constexpr std::string_view kJoin = ", ";
constexpr std::string_view kFields = "ACSZ";  // the fields a record holds of an address abroad

struct Token {
  char field = 0;     // a letter of kFields, 0 for text
  std::string text;   // the text
  bool word = false;  // text with a letter or digit ("CH-", " PR "): it goes with the next field
};
using FormatLine = std::vector<Token>;

std::vector<FormatLine> LinesOf(std::string_view format) {
  std::vector<FormatLine> lines(1);
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] == '%' && at + 1 < format.size()) {
      char code = format[++at];
      if (code == 'n') {
        lines.emplace_back();
      } else {
        // Fields the record holds elsewhere or not at all (name, company, district, sorting
        // code) stand as empty fields, so the text around them goes as around any empty one.
        lines.back().push_back({kFields.find(code) == std::string_view::npos ? '-' : code, "", false});
      }
      continue;
    }
    FormatLine& line = lines.back();
    if (line.empty() || line.back().field) line.push_back({});
    line.back().text += format[at];
    if (std::isalnum(static_cast<unsigned char>(format[at])) || static_cast<unsigned char>(format[at]) >= 0x80) {
      line.back().word = true;
    }
  }
  return lines;
}

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// value(field) gives a field's text as the line shows it.
template <typename FieldValue>
std::string RenderLine(const FormatLine& line, const FieldValue& value) {
  bool has_field = false;
  for (const Token& token : line) has_field = has_field || token.field;
  std::string out, pending;
  bool pending_word = false, written = false;
  for (const Token& token : line) {
    if (!token.field) {
      if (!has_field) {
        out += token.text;
      } else if (token.word || !pending_word) {
        pending = token.text;
        pending_word = token.word;
      }
      continue;
    }
    if (token.field == '-' || value(token.field).empty()) {
      if (pending_word) pending.clear(), pending_word = false;
      continue;
    }
    if (written || pending_word) out += pending;
    out += value(token.field);
    written = true;
    pending.clear();
    pending_word = false;
  }
  return Trimmed(out);
}

// Each country's format lines, read when first needed.
const std::vector<FormatLine>& FormatLinesOf(const CountryFormat& country) {
  static std::vector<std::optional<std::vector<FormatLine>>> read(kCountryFormatCount);
  std::optional<std::vector<FormatLine>>& lines = read[&country - kCountryFormats];
  if (!lines) lines = LinesOf(country.format);
  return *lines;
}

template <typename FieldValue>
std::vector<std::string> RenderLines(const CountryFormat& country, const FieldValue& value) {
  std::vector<std::string> lines;
  for (const FormatLine& line : FormatLinesOf(country)) {
    std::string text = RenderLine(line, value);
    if (!text.empty()) lines.push_back(text);
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, size_t from, size_t to) {
  std::string joined;
  for (size_t i = from; i < to; ++i) joined += (i == from ? "" : std::string(kJoin)) + lines[i];
  return joined;
}

// Where the lines split between address 1 and address 2: the index of address 2's first.
size_t SplitOf(const std::vector<std::string>& lines) {
  if (lines.size() <= 2) return 1;
  for (size_t split = 1; split < lines.size(); ++split) {
    if (CodePointCount(Joined(lines, 0, split)) <= kLineWidth &&
        CodePointCount(Joined(lines, split, lines.size())) <= kLineWidth) {
      return split;
    }
  }
  return 1;
}

std::string FieldOf(const AbroadAddress& address, char field) {
  switch (field) {
    case 'A':
      return Joined(address.street, 0, address.street.size());
    case 'C':
      return address.city;
    case 'S':
      return address.region;
    case 'Z':
      return address.postcode;
  }
  return "";
}

// Each country's fields of kFields that its format has, found when first needed.
bool FormatHas(const CountryFormat& country, char field) {
  static std::vector<std::optional<std::string>> found(kCountryFormatCount);
  std::optional<std::string>& fields = found[&country - kCountryFormats];
  if (!fields) {
    fields.emplace();
    for (char code : kFields) {
      if (country.format.find(std::string{'%', code}) != std::string_view::npos) *fields += code;
    }
  }
  return fields->find(field) != std::string::npos;
}

// Matches text against a template of literal text and field markers (kMarker, then the
// field's letter), trying each way of giving the fields text until accept takes one.
constexpr char kMarker = '\x01';

bool MatchTemplate(std::string_view pattern, std::string_view text, std::map<char, std::string>& fields,
                   const std::function<bool()>& accept) {
  if (pattern.empty()) return text.empty() && accept();
  if (pattern[0] != kMarker) {
    return !text.empty() && text[0] == pattern[0] && MatchTemplate(pattern.substr(1), text.substr(1), fields, accept);
  }
  // A city of several words is more likely than a region or postcode of several, and before a
  // comma a street of several parts ("10 Harbour Road, Flat 2") than a city of several: each
  // takes all it can, the street first.
  char field = pattern[1];
  bool greedy = field == 'C' || (field == 'A' && pattern.substr(2, 1) == ",");
  size_t longest = std::min(text.find('\n'), text.size());
  for (size_t i = 1; i <= longest; ++i) {
    size_t length = greedy ? longest + 1 - i : i;
    fields[field] = std::string(text.substr(0, length));
    if (MatchTemplate(pattern.substr(2), text.substr(length), fields, accept)) return true;
  }
  fields.erase(field);
  return false;
}

}  // namespace

std::string PostalUpper(std::string_view text) {
  std::string upper;
  upper.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (char c = text[at]; c >= ' ' && c <= '~') {  // printable ASCII, most of an address
      upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      ++at;
      continue;
    }
    size_t start = at;
    std::optional<char32_t> code_point = NextCodePoint(text, at);
    std::optional<uint8_t> byte = code_point ? ByteOf(*code_point) : std::nullopt;
    if (!code_point || (byte && GlyphOf(*byte) == *code_point)) {
      upper += Cp437UpperText(text.substr(start, at - start));
    } else {
      upper += LatinUpper(text.substr(start, at - start));
    }
  }
  return upper;
}

namespace {

// The two lines of the fields (street, city, region, postcode), each trimmed.
void PlaceLines(const CountryFormat& country, const std::array<std::string, 4>& fields, AbroadLines& laid) {
  std::array<std::string, 4> shown;
  for (size_t i = 0; i < kFields.size(); ++i) {
    shown[i] = kFields[i] == 'Z' || WritesInCapitals(country, kFields[i]) ? PostalUpper(fields[i]) : fields[i];
  }
  std::vector<std::string> lines =
      RenderLines(country, [&](char field) -> const std::string& { return shown[kFields.find(field)]; });
  size_t split = std::min(SplitOf(lines), lines.size());
  laid.address1 = Joined(lines, 0, split);
  laid.address2 = Joined(lines, split, lines.size());
}

std::array<std::string, 4> FieldsOf(const AbroadAddress& address) {
  std::array<std::string, 4> fields;
  for (size_t i = 0; i < kFields.size(); ++i) fields[i] = Trimmed(FieldOf(address, kFields[i]));
  return fields;
}

}  // namespace

AbroadLines LayOutAbroad(const CountryFormat& country, const AbroadAddress& address) {
  AbroadLines laid;
  const std::array<std::string, 4> fields = FieldsOf(address);
  PlaceLines(country, fields, laid);
  laid.country = std::string(country.name);
  const std::string name(country.name);
  const char* const titles[] = {"street", "city", "region", "postcode"};
  for (size_t i = 0; i < kFields.size(); ++i) {
    if (!fields[i].empty() && !FormatHas(country, kFields[i])) {
      laid.notes.push_back({kFields[i], std::string(titles[i]) + ": \"" + fields[i] + "\" left out: the post of " +
                                            name + " does not write it"});
    }
  }
  const std::string& postcode = fields[3];
  if (!postcode.empty() && FormatHas(country, 'Z') && !PostcodeFits(country, postcode)) {
    laid.notes.push_back({'Z', "postcode: \"" + postcode + "\" is not one of " + name + " (such as " +
                                   std::string(country.examples.substr(0, country.examples.find(','))) + ")"});
  }
  return laid;
}

namespace {

// Whether each postcode tried in one reading is the country's, found once: the readings try
// the same few again and again, and a country's expression is dear to run.
class PostcodesTried {
 public:
  explicit PostcodesTried(const CountryFormat& country) : country_(country) {}
  bool Fits(const std::string& postcode) {
    auto [it, fresh] = fits_.try_emplace(postcode, false);
    if (fresh) it->second = PostcodeFits(country_, postcode);
    return it->second;
  }

 private:
  const CountryFormat& country_;
  std::map<std::string, bool> fits_;
};

// The reading of the two lines with just these fields of the format (a string of "ACSZ"), if
// one lays out as them; with a postcode that is the country's unless any_postcode.
std::optional<AbroadAddress> ReadingWith(const CountryFormat& country, const std::string& given,
                                         std::string_view address1, std::string_view address2, bool any_postcode,
                                         PostcodesTried& postcodes) {
  auto marker = [&](char field) {
    return given.find(field) == std::string::npos ? std::string() : std::string{kMarker, field};
  };
  const std::vector<std::string> lines = RenderLines(country, marker);
  const std::string stored = std::string(address1) + "\n" + std::string(address2);
  const size_t last_split = lines.size() <= 2 ? 1 : lines.size() - 1;
  for (size_t split = 1; split <= last_split; ++split) {
    const size_t at = std::min(split, lines.size());
    std::string pattern = Joined(lines, 0, at) + "\n" + Joined(lines, at, lines.size());
    std::map<char, std::string> fields;
    AbroadAddress read;
    auto accept = [&] {
      read = {};
      if (fields.count('A')) read.street = {fields['A']};
      read.city = fields['C'];
      read.region = fields['S'];
      read.postcode = fields['Z'];
      if (!any_postcode && !read.postcode.empty() && !postcodes.Fits(read.postcode)) return false;
      AbroadLines again;
      PlaceLines(country, FieldsOf(read), again);
      return again.address1 == address1 && again.address2 == address2;
    };
    if (MatchTemplate(pattern, stored, fields, accept)) return read;
  }
  return std::nullopt;
}

// The subsets of a country's fields in the order its readings are tried, made when first
// needed.
const std::vector<std::string>& ReadingOrderOf(const CountryFormat& country) {
  static std::vector<std::optional<std::vector<std::string>>> orders(kCountryFormatCount);
  std::optional<std::vector<std::string>>& order = orders[&country - kCountryFormats];
  if (order) return *order;
  std::string fields_of_format;
  for (char field : kFields) {
    if (FormatHas(country, field)) fields_of_format += field;
  }
  // The readings with the most fields first, every subset of the format's fields.
  std::vector<std::string> subsets;
  for (size_t subset = size_t{1} << fields_of_format.size(); subset-- > 0;) {
    std::string given;
    for (size_t i = 0; i < fields_of_format.size(); ++i) {
      if (subset >> i & 1) given += fields_of_format[i];
    }
    subsets.push_back(given);
  }
  // Of as many fields, a city is likelier than a region, as with a postcode and a street; but
  // where the country writes its regions in capitals and not its cities (JP, HK, CN), a
  // postcode, then a region, are likelier than a city: a line in capitals is its region
  // ("4-2-8 Shibakoen, TOKYO"), as a region reads only from capitals.
  const bool regions_in_capitals = WritesInCapitals(country, 'S') && !WritesInCapitals(country, 'C');
  const char first = regions_in_capitals ? 'Z' : 'C', second = regions_in_capitals ? 'S' : 'Z';
  auto rank = [first, second](const std::string& given) {
    auto has = [&](char field) { return given.find(field) != std::string::npos ? 1 : 0; };
    return std::tuple(given.size(), has(first), has(second), has('A'));
  };
  std::stable_sort(subsets.begin(), subsets.end(),
                   [&](const std::string& a, const std::string& b) { return rank(a) > rank(b); });
  order = std::move(subsets);
  return *order;
}

}  // namespace

std::optional<AbroadAddress> ReadAbroadLines(const CountryFormat& country, std::string_view address1,
                                             std::string_view address2) {
  PostcodesTried postcodes(country);
  // First with a postcode that is the country's, then with any.
  for (bool any_postcode : {false, true}) {
    for (const std::string& given : ReadingOrderOf(country)) {
      if (auto read = ReadingWith(country, given, address1, address2, any_postcode, postcodes)) return read;
    }
  }
  return std::nullopt;
}

}  // namespace labels
