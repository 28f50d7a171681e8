/*
 * Answers which states a US zip may lie in and whether two letters are a state's code. Two
 * constant lists hold the data: ranges of three-digit prefixes with their codes, and the set of
 * codes known at all. A zip is checked by turning its first three digits into a number, finding
 * the range around it and searching that range's codes; a city line is checked by cutting out its
 * last word and looking it up.
 */
#include "lablist/zip3_states.h"

#include <array>

namespace labels {
namespace {

// Both ends are inclusive. The states text is two-letter codes parted by one blank, the layout
// ListHas steps through.
struct PrefixRange {
  int first, last;
  const char* states;
};

// In prefix order; the exceptions inside a state's range come before it is continued.
constexpr PrefixRange kRanges[] = {
    {5, 5, "NY"},      {6, 7, "PR"},     {8, 8, "VI"},     {9, 9, "PR"},
    {10, 27, "MA"},    {28, 29, "RI"},   {30, 38, "NH"},   {39, 49, "ME"},
    {50, 54, "VT"},    {55, 55, "MA"},   {56, 59, "VT"},   {60, 62, "CT"},
    {63, 63, "CT NY"}, {64, 69, "CT"},   {70, 89, "NJ"},   {90, 99, "AE"},
    {100, 149, "NY"},  {150, 196, "PA"}, {197, 199, "DE"}, {200, 200, "DC"},
    {201, 201, "VA"},  {202, 205, "DC"}, {206, 219, "MD"}, {220, 246, "VA"},
    {247, 268, "WV"},  {270, 289, "NC"}, {290, 299, "SC"}, {300, 319, "GA"},
    {320, 339, "FL"},  {340, 340, "AA"}, {341, 349, "FL"}, {350, 369, "AL"},
    {370, 385, "TN"},  {386, 397, "MS"}, {398, 399, "GA"}, {400, 427, "KY"},
    {430, 459, "OH"},  {460, 479, "IN"}, {480, 499, "MI"}, {500, 528, "IA"},
    {530, 549, "WI"},  {550, 567, "MN"}, {569, 569, "DC"}, {570, 577, "SD"},
    {580, 588, "ND"},  {590, 599, "MT"}, {600, 629, "IL"}, {630, 658, "MO"},
    {660, 679, "KS"},  {680, 693, "NE"}, {700, 714, "LA"}, {716, 729, "AR"},
    {730, 731, "OK"},  {733, 733, "TX"}, {734, 749, "OK"}, {750, 799, "TX"},
    {800, 816, "CO"},  {820, 831, "WY"}, {832, 838, "ID"}, {840, 847, "UT"},
    {850, 865, "AZ"},  {870, 884, "NM"}, {885, 885, "TX"}, {889, 898, "NV"},
    {900, 961, "CA"},  {962, 966, "AP"}, {967, 968, "HI"}, {969, 969, "GU AS MP MH FM PW"},
    {970, 979, "OR"},  {980, 994, "WA"}, {995, 999, "AK"},
};

constexpr std::string_view kStateCodes =
    "AL AK AZ AR CA CO CT DE DC FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE NV NH NJ NM NY NC ND OH OK "
    "OR PA RI SC SD TN TX UT VT VA WA WV WI WY PR VI GU AS MP MH FM PW AA AE AP";

// Steps three characters at a time, two for the code and one for the blank, so a match cannot
// straddle two codes. The last code has no blank after it, hence the test on at + 2. A code that
// is not two characters long matches nothing.
bool ListHas(std::string_view list, std::string_view code) {
  for (size_t at = 0; at + 2 <= list.size(); at += 3) {
    if (list.substr(at, 2) == code) return true;
  }
  return false;
}

}  // namespace

std::string_view StatesOfZip3(int prefix) {
  // The first range that holds the prefix wins. Numbers in the gaps, such as 269 or 1, reach the
  // empty result.
  for (const PrefixRange& range : kRanges) {
    if (prefix >= range.first && prefix <= range.last) return range.states;
  }
  return "";
}

bool ZipFitsState(std::string_view zip, std::string_view state) {
  if (zip.size() < 3) return true;
  int prefix = 0;
  for (char c : zip.substr(0, 3)) {
    // A zip that does not start with three digits cannot be judged, so it passes, as a shorter one
    // does above.
    if (c < '0' || c > '9') return true;
    prefix = prefix * 10 + (c - '0');
  }
  std::string_view states = StatesOfZip3(prefix);
  return states.empty() || ListHas(states, state);
}

bool IsStateCode(std::string_view code) {
  // Asked for every row of an import: a table of the 26 x 26 pairs of letters, made once.
  static const std::array<bool, 26 * 26> codes = [] {
    std::array<bool, 26 * 26> table{};
    // "AL" sets entry 0 * 26 + 11 = 11 and "WY" sets 22 * 26 + 24 = 596.
    for (size_t at = 0; at + 2 <= kStateCodes.size(); at += 3)
      table[(kStateCodes[at] - 'A') * 26 + (kStateCodes[at + 1] - 'A')] = true;
    return table;
  }();
  auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  // The order matters: the length is tested before the characters are read, and both letters
  // before they become an index, which would otherwise fall outside the table.
  return code.size() == 2 && letter(code[0]) && letter(code[1]) && codes[(code[0] - 'A') * 26 + (code[1] - 'A')];
}

std::string StateOfCityState(std::string_view city_state) {
  size_t end = city_state.find_last_not_of(' ');
  if (end == std::string_view::npos) return "";
  city_state = city_state.substr(0, end + 1);
  // A comma parts words as a blank does, so "DOVER,DE" gives "DE" too. A line of one word has no
  // separator and gives nothing, even when that word is a code.
  size_t blank = city_state.find_last_of(" ,");
  if (blank == std::string_view::npos) return "";
  std::string state(city_state.substr(blank + 1));
  for (char& c : state) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return IsStateCode(state) ? state : "";
}

}  // namespace labels
