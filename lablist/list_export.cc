#include "lablist/list_export.h"

#include <algorithm>
#include <cctype>

#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/files/record_counter.h"
#include "core/text/upper_case.h"
#include "lablist/list_names.h"
#include "lablist/list_writers.h"
#include "lablist/sheet_reader.h"
#include "lablist/sheet_writer.h"

namespace labels {

bool NamesVcard(const std::string& path) {
  std::string lower = Lower(path);
  auto ends_with = [&](std::string_view end) {
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
  };
  return ends_with(".vcf") || ends_with(".vcard");
}

void ExportList(Drives& drives, Outside& outside, const ExportOptions& options) {
  ListNames names = NamesOfList(options.list);
  LabelFileReader reader = LabelFileReader::OpenForUse(drives, names.list);
  std::optional<std::string> counter_bytes = ReadIfExists(drives, names.counter);
  ListExtent extent = ReconcileListExtent(DecodeCounter(counter_bytes.value_or("")), reader.RecordCount());
  if (!extent.note.empty()) outside.Complain("lablist: " + names.list + ": " + extent.note + "\n");
  reader.ExpectRecords(extent.highest);
  std::vector<LabelRecord> records = reader.ReadFirst(extent.highest);
  reader.Close();

  if (options.xlsx || SheetFormatOf(options.file) == SheetFormat::kXlsx) {
    if (!options.all) {
      records.erase(std::remove_if(records.begin(), records.end(),
                                   [](const LabelRecord& record) { return record.status() != kActive; }),
                    records.end());
    }
    outside.WriteFile(options.file,
                      outside.ThroughScratchFile(
                          [&](const std::string& path) { return WriteXlsx(path, records, options.all); }, IsWholeXlsx));
    return;
  }
  bool vcard = options.vcard || NamesVcard(options.file);
  std::string out;
  if (options.bom && !vcard) out = "\xEF\xBB\xBF";
  out.reserve(records.size() * (vcard ? 200 : 120) + 128);
  if (!vcard) AppendCsvHeader(out, options.all);
  for (const LabelRecord& record : records) {
    if (!options.all && record.status() != kActive) continue;
    if (vcard) {
      AppendVcard(out, record, options.all);
    } else {
      AppendCsvRow(out, record, options.all);
    }
  }
  outside.WriteFile(options.file, out);
}

}  // namespace labels
