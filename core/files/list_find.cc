#include "core/files/list_find.h"

#include <algorithm>
#include <array>

#include "core/files/label_file_reader.h"
#include "core/files/list_entry.h"
#include "core/text/cp437.h"
#include "core/text/transliteration.h"
#include "core/text/upper_case.h"
#include "core/text/utf8.h"

namespace labels {
namespace {

// Each byte onto its folded form: lower case, and a letter with an accent as its letter
// (transliteration.h's FoldedFormOf, where that is one letter: "\x82" é as "e"), so that
// "garcia" finds "GARCÍA". Letters that fold to two (ß, æ) and punctuation stay themselves.
struct CaseFold {
  std::array<char, 256> lower;
  CaseFold() {
    for (int byte = 0; byte < 256; ++byte) {
      std::string_view folded = FoldedFormOf(static_cast<unsigned char>(byte));
      lower[byte] = static_cast<char>(folded.size() == 1 ? folded[0] : byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
    }
    constexpr std::pair<uint8_t, uint8_t> kPairs[] = {{0x92, 0x91}};  // Æ æ
    for (auto [upper, lower_byte] : kPairs) lower[upper] = static_cast<char>(lower_byte);
  }
};

const CaseFold& Fold() {
  static const CaseFold fold;
  return fold;
}

}  // namespace

std::optional<std::string> FoldedNeedle(std::string_view utf8_text) {
  std::string bytes;
  for (size_t at = 0; at < utf8_text.size();) {
    std::optional<char32_t> code_point = NextCodePoint(utf8_text, at);
    Cp437Form form = code_point ? Cp437FormOf(*code_point) : Cp437Form{};
    if (form.bytes.empty()) return std::nullopt;
    bytes += form.bytes;
  }
  return FoldedBytes(bytes);
}

std::string FoldedBytes(std::string_view bytes) {
  std::string folded;
  for (char c : bytes) folded += Fold().lower[static_cast<unsigned char>(c)];
  return folded;
}

bool RecordMatches(const LabelRecord& record, std::string_view folded_needle) {
  // The whole record folded once; each field is then a plain search.
  const std::array<char, 256>& lower = Fold().lower;
  std::array<char, kRecordLength> folded;
  std::string_view bytes = record.bytes();
  for (size_t i = 0; i < kRecordLength; ++i) folded[i] = lower[static_cast<unsigned char>(bytes[i])];
  std::string_view all(folded.data(), folded.size());
  auto holds = [&](std::string_view field) { return field.find(folded_needle) != std::string_view::npos; };
  for (Field field : {Field::kLastName, Field::kFirstName, Field::kAddress1, Field::kAddress2, Field::kCityState}) {
    FieldLayout layout = LayoutOf(field);
    if (holds(TextOf(all.substr(layout.offset, layout.width)))) return true;
  }
  // Area code, phone number and zip lie together at the end of the record; the first two
  // are searched together too, so that "2175550143" finds them.
  FieldLayout area = LayoutOf(Field::kAreaCode), zip = LayoutOf(Field::kZip);
  return holds(all.substr(area.offset, area.width + LayoutOf(Field::kPhoneNumber).width)) ||
         holds(all.substr(zip.offset, zip.width));
}

std::vector<std::string> ListsOnDriveB(Drives& drives) {
  std::vector<std::string> lists;
  for (const DirectoryEntry& entry : drives.List('B').entries) {
    if (entry.name.rfind("LAB.", 0) == 0) lists.push_back("B:" + entry.name);
  }
  return lists;
}

std::vector<FoundRecord> FindInLists(Drives& drives, const std::vector<std::string>& lists,
                                     std::string_view folded_needle) {
  std::vector<FoundRecord> found;
  for (const std::string& list : lists) {
    LabelFileReader reader = LabelFileReader::OpenForUse(drives, list);
    int64_t count = reader.RecordCount();
    std::vector<LabelRecord> records = reader.ReadFirst(count);
    reader.Close();
    for (int64_t n = 1; n <= count; ++n) {
      if (RecordMatches(records[n - 1], folded_needle)) found.push_back({reader.name(), n, records[n - 1]});
    }
  }
  return found;
}

std::string NameOf(const LabelRecord& record) {
  std::string last = ExportText(record, Field::kLastName);
  std::string first = ExportText(record, Field::kFirstName);
  return first.empty() ? last : last + ", " + first;
}

std::string FoundLine(const FoundRecord& found) {
  return found.list + "\t" + std::to_string(found.number) + "\t" +
         (found.record.status() == kActive ? "active" : "deleted") + "\t" + NameOf(found.record) + "\t" +
         ExportText(found.record, Field::kCityState) + "\t" + ExportText(found.record, Field::kZip);
}

}  // namespace labels
