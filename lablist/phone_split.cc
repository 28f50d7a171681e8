#include "lablist/phone_split.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "core/text/quoted_value.h"

namespace labels {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Where an extension begins: "ext", "x" or "#" after the first digit.
size_t ExtensionAt(std::string_view text) {
  // The bytes that may begin one, looked up by their value.
  static constexpr std::array<bool, 256> kMayBegin = [] {
    std::array<bool, 256> may{};
    for (unsigned char c : std::string_view("xX#;eE")) may[c] = true;
    return may;
  }();
  size_t first_digit = std::find_if(text.begin(), text.end(), IsDigit) - text.begin();
  for (size_t i = first_digit; i < text.size(); ++i) {
    char c = text[i];
    if (!kMayBegin[static_cast<unsigned char>(c)]) continue;
    if (c != 'e' && c != 'E') return i;
    if (i + 2 < text.size() && (text[i + 1] | 0x20) == 'x' && (text[i + 2] | 0x20) == 't') return i;
  }
  return std::string_view::npos;
}

// The country code of a number written as dialled from abroad ("+45 33 12 34 56", "0045 ...",
// "011 45 ..."), when it is not the +1 of the US and its neighbours. A US number never
// begins with 0, as no area code does.
std::optional<std::string> ForeignCountryCode(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '(')) ++start;
  if (start == text.size() || (text[start] != '+' && text[start] != '0')) return std::nullopt;
  std::vector<std::string> groups;  // the runs of digits
  for (size_t at = text.find_first_of("0123456789"); at != std::string_view::npos;) {
    size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
    groups.emplace_back(text.substr(at, end - at));
    at = text.find_first_of("0123456789", end);
  }
  if (groups.empty()) return std::nullopt;
  std::string code;
  if (text[start] == '+') {
    code = groups[0];
  } else {
    for (std::string_view prefix : {"011", "00"}) {
      if (!groups[0].starts_with(prefix)) continue;
      code = groups[0].size() > prefix.size() ? groups[0].substr(prefix.size()) : groups.size() > 1 ? groups[1] : "";
      break;
    }
  }
  // A country code begins 2 to 9 (1 is the US's); "000 555-0122" is an area code 000.
  if (code.empty() || code[0] == '0' || code[0] == '1') return std::nullopt;
  return "+" + code.substr(0, std::min<size_t>(3, code.size()));
}

}  // namespace

SplitPhone SplitPhoneNumber(std::string_view text) {
  SplitPhone split;
  size_t extension = ExtensionAt(text);
  std::string_view main = text.substr(0, extension);
  std::string_view left_out = extension == std::string_view::npos ? "" : Trimmed(text.substr(extension));
  // The digits, as many as a US number with its 1 before it has: a number of more has no
  // parts but its count.
  char kept[11];
  size_t digits = 0;
  for (char c : main) {
    if (!IsDigit(c)) continue;
    if (digits < sizeof kept) kept[digits] = c;
    ++digits;
  }
  if (digits == 0) {
    if (Trimmed(text).empty()) return split;
    split.note = QuotedValue(text) + " holds no phone number; left out";
    return split;
  }
  if (std::optional<std::string> code = ForeignCountryCode(main)) {
    split.note = QuotedValue(text) + " is a number abroad (country code " + *code +
                 "), which a US area code and number cannot hold; left out";
    return split;
  }
  std::string_view number(kept, std::min(digits, sizeof kept));
  if (digits == 11 && kept[0] == '1') {
    number.remove_prefix(1);
    digits = 10;
  }
  if (digits > 10) {
    split.note = QuotedValue(text) + " has " + std::to_string(digits) + " digits, more than a US number's 10; left out";
    return split;
  }
  std::string_view area_code;
  if (digits > 7) {  // 8 to 10 digits: the area code first
    area_code = number.substr(0, 3);
    number.remove_prefix(3);
  }
  std::string note;
  if (!left_out.empty()) {
    note.reserve(text.size() + left_out.size() + 80);  // with room for the field's name put before it
    AppendQuotedValue(note, text);
    note.append(std::string_view(" stored as "));
    if (!area_code.empty())
      note.append(std::string_view("area code ")).append(area_code).append(std::string_view(", "));
    note.append(std::string_view("number ")).append(number).append(std::string_view("; left out "));
    AppendQuotedValue(note, left_out);
  } else if (digits == 8 || digits == 9) {
    note = QuotedValue(text) + " has neither 7 nor 10 digits; stored as area code " + std::string(area_code) +
           ", number " + std::string(number);
  }
  return {std::string(area_code), std::string(number), std::move(note)};
}

}  // namespace labels
