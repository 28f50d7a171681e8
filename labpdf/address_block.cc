/*
 * Turns a label, either a stored record or lines already laid out for print, into the lines to
 * show and a zip. Both AddressBlockOf overloads reduce their source to name, addresses, city state
 * and zip, and Assemble joins these in the same way. Text is cleaned on the way: bytes become what
 * they print as, and runs of blanks shrink to one.
 */
#include "labpdf/address_block.h"

#include <algorithm>

#include "core/text/cp437.h"
#include "core/text/printed_bytes.h"

namespace labels {

namespace {

// A blank is only remembered and is written when the next visible byte comes, so leading and
// trailing blanks vanish: "  A  B " gives "A B". append decides how a visible byte is encoded.
template <typename AppendByte>
std::string Shown(std::string_view piece, AppendByte append) {
  std::string line;
  line.reserve(piece.size());
  bool blank = false;
  for (char byte : piece) {
    char printed = PrintedByte(byte);
    if (printed == ' ') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    append(line, printed);
  }
  return line;
}

}  // namespace

std::string ShownText(std::string_view piece) {
  return Shown(piece, [](std::string& line, char byte) {
    // Bytes below 0x80 are the same in UTF-8; the others are converted and can take several bytes
    // each.
    if (static_cast<unsigned char>(byte) < 0x80) {
      line += byte;
    } else {
      line += Utf8ViewOf(static_cast<uint8_t>(byte));
    }
  });
}

std::string ShownBytes(std::string_view piece) {
  std::string text;
  AppendShownBytes(text, piece);
  return text;
}

// Adds to what text already holds. start marks where this piece begins, so blanks go between its
// own words but not before its first.
void AppendShownBytes(std::string& text, std::string_view piece) {
  // Word by word: a byte that does not print as a blank prints as itself.
  size_t start = text.size();
  for (size_t at = 0; at < piece.size();) {
    while (at < piece.size() && PrintedByte(piece[at]) == ' ') ++at;
    size_t word = at;
    while (at < piece.size() && PrintedByte(piece[at]) != ' ') ++at;
    // No word after the blanks means the piece has ended.
    if (at == word) break;
    if (text.size() > start) text += ' ';
    text.append(piece.substr(word, at - word));
  }
}

namespace {

// Any other zip gives an empty block.zip, though it still appears in the last line.
std::string FiveDigits(const std::string& zip) {
  bool digits = zip.size() == 5 && std::all_of(zip.begin(), zip.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? zip : "";
}

AddressBlock Assemble(const std::string& first, const std::string& last, std::vector<std::string> addresses,
                      const std::string& city_state, const std::string& zip) {
  AddressBlock block;
  // The blank is added only when both parts exist; with one missing, the plain sum is the other.
  std::string name = first.empty() || last.empty() ? first + last : first + " " + last;
  if (!name.empty()) block.lines.push_back(name);
  for (std::string& address : addresses) {
    if (!address.empty()) block.lines.push_back(std::move(address));
  }
  std::string last_line = city_state.empty() || zip.empty() ? city_state + zip : city_state + "  " + zip;
  if (!last_line.empty()) block.lines.push_back(last_line);
  block.zip = FiveDigits(zip);
  return block;
}

}  // namespace

AddressBlock AddressBlockOf(const LabelRecord& record) {
  auto text = [&](Field field) { return ShownText(TextOf(record.Get(field))); };
  return Assemble(text(Field::kFirstName), text(Field::kLastName), {text(Field::kAddress1), text(Field::kAddress2)},
                  text(Field::kCityState), ShownText(record.Get(Field::kZip)));
}

AddressBlock AddressBlockOf(const PrintedLabel& label) {
  std::vector<std::string_view> rest;
  for (size_t i = 1; i < label.lines.size(); ++i) {
    if (!ShownText(label.lines[i]).empty()) rest.push_back(label.lines[i]);
  }
  std::string city_state, zip;
  if (!rest.empty()) {
    // The city line is city state, at least two blanks, the zip: the last such gap parts them.
    std::string_view city_line = rest.back();
    rest.pop_back();
    size_t end = city_line.find_last_not_of(' ');
    // Searching back from the last visible character keeps trailing blanks from being taken for
    // the gap. "CHICAGO, IL  60661  " parts at 11, into "CHICAGO, IL" and "60661".
    size_t gap = end == std::string_view::npos ? std::string_view::npos : city_line.rfind("  ", end);
    if (gap == std::string_view::npos) {
      // Without a gap the whole line is city state and the zip stays empty.
      city_state = ShownText(city_line);
    } else {
      city_state = ShownText(city_line.substr(0, gap));
      zip = ShownText(city_line.substr(gap));
    }
  }
  std::vector<std::string> addresses;
  for (std::string_view line : rest) addresses.push_back(ShownText(line));
  // Needs a label with at least one line. The name is already joined, so it goes in as the first
  // name with no last name.
  return Assemble(ShownText(label.lines[0]), "", std::move(addresses), city_state, zip);
}

}  // namespace labels
