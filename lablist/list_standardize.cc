/*
 * Compares the address and city lines of each active record with their standard form, reports the
 * differences and, with apply, writes back those that can be stored. Both modes share one loop,
 * which edits a copy of the bytes; only the end decides whether that copy reaches the drive. With
 * apply the list is locked from before the reading until after the replacement.
 */
#include "lablist/list_standardize.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/list_entry.h"
#include "core/ports/failure.h"
#include "core/postal/address_standard.h"
#include "core/text/cp437.h"
#include "lablist/list_names.h"
#include "lablist/list_rewrite.h"

namespace labels {
namespace {

constexpr Field kAddressFields[] = {Field::kAddress1, Field::kAddress2, Field::kCityState};

std::string Utf8(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) text += Utf8Of(static_cast<uint8_t>(byte));
  return text;
}

// Drops the blanks that pad a field. The result is a view into the caller's text, which must
// outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string StandardOf(Field field, std::string_view text) {
  return field == Field::kCityState ? StandardCityLine(text) : StandardAddressLine(text);
}

// Pads to five digits, 3 to "00003"; a longer number stays whole, and the test keeps the unsigned
// subtraction from wrapping.
std::string RecordNumber(int64_t n) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

}  // namespace

int StandardizeList(Drives& drives, Outside& outside, const StandardizeOptions& options) {
  ListNames names = NamesOfList(options.list);
  std::optional<ListToRewrite> rewrite;
  std::string bytes;
  if (options.apply) {
    rewrite = OpenListToRewrite(drives, names);
    bytes = rewrite->bytes;
  } else {
    std::unique_ptr<File> file = drives.Open(names.list, OpenMode::kReadExisting);
    bytes.resize(file->Size());
    bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
    file->Close();
  }
  // Bytes after the last whole record are not examined, but they stay in changed and are written
  // back as they were.
  size_t whole = bytes.size() / kRecordLength;

  std::string report, changed = bytes;
  int64_t differ = 0, fit = 0, abroad = 0;
  for (size_t i = 0; i < whole; ++i) {
    LabelRecord record(std::string_view(bytes).substr(i * kRecordLength, kRecordLength));
    if (record.status() != kActive) continue;
    if (HasCountryLine(Trimmed(TextOf(record.Get(Field::kCityState))), record.Get(Field::kZip))) {
      ++abroad;
      continue;
    }
    bool record_changed = false;
    for (Field field : kAddressFields) {
      std::string_view text = Trimmed(TextOf(record.Get(field)));
      std::string standard = StandardOf(field, text);
      if (standard == text) continue;
      ++differ;
      report += RecordNumber(static_cast<int64_t>(i) + 1) + "  " + std::string(FieldTitleOf(field)) + "  \"" +
                Utf8(text) + "\" -> \"" + Utf8(standard) + "\"";
      // A form too long for its field would be cut, so it is reported and counted in differ but
      // not in fit.
      if (standard.size() > WidthOf(field)) {
        report += " (" + std::to_string(standard.size()) + " characters, the field holds " +
                  std::to_string(WidthOf(field)) + ": left as it is)";
      } else if (standard.empty() || StandardOf(field, standard) != standard) {
        // Storing a form that standardizes further would make the next run find a difference
        // again.
        report += " (not a form its own standard keeps: left as it is)";
      } else {
        ++fit;
        record.SetText(field, standard);
        record_changed = true;
      }
      report += "\n";
    }
    // Overwrites the record at its own offset, so the others keep their places.
    if (record_changed) changed.replace(i * kRecordLength, kRecordLength, record.bytes());
  }
  report += names.list + ": " + std::to_string(differ) +
            (differ == 1 ? " line differs from its" : " lines differ from their") + " standard form";
  if (fit != differ) report += ", " + std::to_string(differ - fit) + " of them left as they are";
  if (abroad > 0) {
    report += "; " + std::to_string(abroad) + (abroad == 1 ? " address" : " addresses") +
              " abroad, with a country line, left as written";
  }
  report += "\n";
  outside.Print(report);

  // With nothing that fits, neither a backup nor a new list is written.
  if (rewrite && fit > 0) {
    outside.Print(RewriteList(drives, names, *rewrite, changed));
    outside.Print(names.list + ": wrote the standard form of " + std::to_string(fit) +
                  (fit == 1 ? " line\n" : " lines\n"));
  }
  return 0;
}

}  // namespace labels
