/*
 * Reads a list's records, drops the deleted ones unless all is set, and writes the rest as XLSX,
 * vCard or CSV. The counter and the list file together decide how many records are read, and every
 * record is in memory before any output is made. XLSX goes through a scratch file, while the two
 * text formats are built in one string and written at once.
 */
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
  // The length is compared first because the subtraction is unsigned: for a name shorter than the
  // ending it would wrap round to a huge position.
  auto ends_with = [&](std::string_view end) {
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
  };
  return ends_with(".vcf") || ends_with(".vcard");
}

namespace {

std::string Records(size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// What an export to a file wrote, on standard output: "exported 2 records of B:LAB.001 to
// list.csv as CSV"; with deleted records, how many of them are.
std::string ExportSummary(const ListNames& names, const std::vector<LabelRecord>& written, const std::string& file,
                          std::string_view format) {
  // Anything not active counts as deleted. Without all, those records are gone by now and the
  // count is 0; with it, the text reads "exported 2 records of B:LAB.001, 1 of them deleted, to
  // list.csv as CSV".
  size_t deleted = static_cast<size_t>(std::count_if(
      written.begin(), written.end(), [](const LabelRecord& record) { return record.status() != kActive; }));
  return "exported " + Records(written.size()) + " of " + names.list +
         (deleted > 0 ? ", " + std::to_string(deleted) + " of them deleted," : "") + " to " + file + " as " +
         std::string(format) + "\n";
}

}  // namespace

void ExportList(Drives& drives, Outside& outside, const ExportOptions& options) {
  ListNames names = NamesOfList(options.list);
  LabelFileReader reader = LabelFileReader::OpenForUse(drives, names.list);
  // A missing counter file is decoded as empty text, so it does not stop the export by itself.
  std::optional<std::string> counter_bytes = ReadIfExists(drives, names.counter);
  ListExtent extent = ReconcileListExtent(DecodeCounter(counter_bytes.value_or("")), reader.RecordCount());
  // Goes out as a complaint, not as output, so it cannot end up inside data written to standard
  // output.
  if (!extent.note.empty()) outside.Complain("lablist: " + names.list + ": " + extent.note + "\n");
  reader.ExpectRecords(extent.highest);
  std::vector<LabelRecord> records = reader.ReadFirst(extent.highest);
  reader.Close();
  if (!options.all) {
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const LabelRecord& record) { return record.status() != kActive; }),
                  records.end());
  }

  std::string_view format;
  // Tested before vCard, so the xlsx option or an .xlsx name wins even when vcard is set as well.
  if (options.xlsx || SheetFormatOf(options.file) == SheetFormat::kXlsx) {
    format = "XLSX";
    auto row = [&](size_t i, std::vector<std::string>& values) { ExportValues(records[i], options.all, values); };
    outside.WriteFile(options.file, outside.ThroughScratchFile(
                                        [&](const std::string& path) {
                                          return WriteXlsx(path, ExportColumns(options.all), records.size(), row);
                                        },
                                        IsWholeXlsx));
  } else {
    bool vcard = options.vcard || NamesVcard(options.file);
    format = vcard ? "vCard" : "CSV";
    std::string out;
    // The mark must be the first bytes of the file, ahead of the header row; bom has no effect on
    // vCard or XLSX.
    if (options.bom && !vcard) out = "\xEF\xBB\xBF";
    // An estimate that saves regrowing the string: 1000 CSV records reserve 160,160 bytes. Longer
    // records still fit, as the string grows when needed.
    out.reserve(records.size() * (vcard ? 200 : 160) + 160);
    if (!vcard) AppendCsvRow(out, ExportColumns(options.all));
    std::vector<std::string> values;
    for (const LabelRecord& record : records) {
      if (vcard) {
        AppendVcard(out, record, options.all);
      } else {
        ExportValues(record, options.all, values);
        AppendCsvRow(out, values);
      }
    }
    outside.WriteFile(options.file, out);
  }
  // Records written to standard output are the output; said of a file only.
  if (options.file != "-") outside.Print(ExportSummary(names, records, options.file, format));
}

}  // namespace labels
