/*
 * Turns a mailing record or a printed label into the values a letter can show, then puts them into
 * a template's blocks. A LetterRecordOf overload builds the LetterRecord first; FillLetter then
 * walks the blocks and asks FieldText for each field's text. The date does not come from the
 * record but from the wording, as text that is already in its printed form, which LongDate can
 * make. Nothing is kept between calls, so the same template can be filled for record after record.
 */
#include "labpdf/letter_fill.h"

#include <algorithm>
#include <cctype>

namespace labels {
namespace {

// True for an empty text too, so callers check the length first. Only ASCII digits pass, which
// lets LongDate hand the parts to std::stoi without it throwing.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "5551234" with area "937" gives "(937) 555-1234"; a number of another length or with other
// characters stays as it is. Without a number the area stands alone, and with neither the result
// is empty, so a line holding just the phone can be dropped.
std::string PhoneOf(const std::string& area, const std::string& number) {
  std::string shown = number.size() == 7 && AllDigits(number) ? number.substr(0, 3) + "-" + number.substr(3) : number;
  if (area.empty()) return shown;
  return shown.empty() ? "(" + area + ")" : "(" + area + ") " + shown;
}

// Each word's first letter capital, the rest small; a word starts after anything that is no
// letter ("O'NEIL" gives "O'Neil"). Letters beyond ASCII stay as they are.
std::string TitleCase(std::string text) {
  bool start = true;
  for (char& c : text) {
    // std::isalpha and its kin are undefined for negative values, which a plain char can hold in
    // UTF-8 text.
    auto byte = static_cast<unsigned char>(c);
    bool letter = byte < 0x80 && std::isalpha(byte);
    if (letter) c = static_cast<char>(start ? std::toupper(byte) : std::tolower(byte));
    // A byte beyond ASCII counts as inside a word, so the letter after it is made small: "MÜLLER"
    // gives "MÜller".
    start = !letter && byte < 0x80;
  }
  return text;
}

std::string Joined(const std::string& first, const std::string& last) {
  return first.empty() || last.empty() ? first + last : first + " " + last;
}

std::string FieldText(LetterField field, const LetterRecord& record, const LetterWording& wording) {
  auto name = [&](const std::string& text) { return wording.title_case ? TitleCase(text) : text; };
  switch (field) {
    case LetterField::kFirst:
      return name(record.first);
    case LetterField::kLast:
      return name(record.last);
    case LetterField::kName:
      return name(record.name);
    case LetterField::kCompany:
      return record.company;
    case LetterField::kAddress: {
      std::string lines;
      for (const std::string& line : record.block.lines) lines += (lines.empty() ? "" : "\n") + line;
      return lines;
    }
    case LetterField::kCityState:
      return record.city_state;
    case LetterField::kZip:
      return record.zip;
    case LetterField::kPhone:
      return record.phone;
    case LetterField::kDate:
      return wording.date;
    case LetterField::kSalutation:
      // The default salutation is used as given, without title case.
      return record.name.empty() ? wording.salutation_default : "Dear " + name(record.name);
  }
  return {};
}

// A plain line of fields that are all empty, with nothing else but blanks.
bool EmptyFieldLine(const TemplateBlock& block, const LetterRecord& record, const LetterWording& wording) {
  // Stays false for a line with no field, so a blank line set on purpose in the template is kept.
  bool fields = false;
  for (const TemplatePiece& piece : block.pieces) {
    if (piece.kind == TemplatePiece::Kind::kField) {
      if (!FieldText(piece.field, record, wording).empty()) return false;
      fields = true;
    } else if (piece.kind == TemplatePiece::Kind::kLineBreak ||
               piece.text.find_first_not_of(" \t") != std::string::npos) {
      return false;
    }
  }
  return fields;
}

// The city line's parts: city state, at least two blanks, the zip.
void SplitCityLine(LetterRecord& record) {
  if (record.block.lines.size() < 2) return;
  const std::string& line = record.block.lines.back();
  // The last pair of blanks parts the two: "DAYTON OH  45402" gives "DAYTON OH" and "45402".
  // Without such a pair the whole line is the city and state, and the zip is empty.
  size_t gap = line.rfind("  ");
  record.city_state = gap == std::string::npos ? line : line.substr(0, gap);
  record.zip = gap == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', gap));
}

}  // namespace

LetterRecord LetterRecordOf(const LabelRecord& record, const std::string& number) {
  auto text = [&](Field field) { return ShownText(TextOf(record.Get(field))); };
  LetterRecord letter{
      .number = number,
      .first = text(Field::kFirstName),
      .last = text(Field::kLastName),
      .phone = PhoneOf(ShownText(record.Get(Field::kAreaCode)), ShownText(record.Get(Field::kPhoneNumber))),
      .city_state = text(Field::kCityState),
      .zip = ShownText(record.Get(Field::kZip)),
      .block = AddressBlockOf(record)};
  letter.name = Joined(letter.first, letter.last);
  return letter;
}

LetterRecord LetterRecordOf(const PrintedLabel& label) {
  LetterRecord letter{.number = label.number, .block = AddressBlockOf(label)};
  letter.name = ShownText(label.lines[0]);
  size_t blank = letter.name.rfind(' ');
  // A name of one word goes wholly to last, leaving first empty.
  letter.last = blank == std::string::npos ? letter.name : letter.name.substr(blank + 1);
  letter.first = blank == std::string::npos ? "" : letter.name.substr(0, blank);
  // Needs the block, which is already set above.
  SplitCityLine(letter);
  return letter;
}

std::string LongDate(const std::string& iso_date) {
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  if (iso_date.size() != 10 || iso_date[4] != '-' || iso_date[7] != '-') return {};
  std::string year = iso_date.substr(0, 4), month = iso_date.substr(5, 2), day = iso_date.substr(8, 2);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return {};
  int y = std::stoi(year), m = std::stoi(month), d = std::stoi(day);
  // February has 29 here; the leap year test turns the day down in other years, so "2026-02-29"
  // gives an empty text.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month's range is tested before it is used as an index into kDays.
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return {};
  return std::string(kMonths[m - 1]) + " " + std::to_string(d) + ", " + std::to_string(y);
}

std::vector<FilledBlock> FillLetter(const LetterTemplate& letter, const LetterRecord& record,
                                    const LetterWording& wording) {
  std::vector<FilledBlock> filled;
  for (const TemplateBlock& block : letter.blocks) {
    // Only plain lines are dropped; a paragraph or heading whose fields are all empty still gives
    // a block, with empty text.
    if (block.kind == TemplateBlock::Kind::kLine && EmptyFieldLine(block, record, wording)) continue;
    FilledBlock out{.kind = block.kind, .level = block.level, .indent = block.indent, .marker = block.marker};
    for (const TemplatePiece& piece : block.pieces) {
      std::string text = piece.kind == TemplatePiece::Kind::kText    ? piece.text
                         : piece.kind == TemplatePiece::Kind::kField ? FieldText(piece.field, record, wording)
                                                                     : "\n";
      // Keeps spans of no length out of the block.
      if (text.empty()) continue;
      size_t start = out.text.size();
      out.text += text;
      // Offsets count bytes of the filled text, the end not included: "Hi " followed by a bold
      // "Ann" gives the span 3 to 6.
      if (piece.bold || piece.italic) out.spans.push_back({start, out.text.size(), piece.bold, piece.italic});
    }
    filled.push_back(std::move(out));
  }
  return filled;
}

}  // namespace labels
