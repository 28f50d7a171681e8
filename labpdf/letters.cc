/*
 * Turns the letter options into a LetterJob and then makes one letter for each addressed record.
 * LetterJobOf settles paper, window, wording and template and throws UsageError before MakeLetters
 * is given anything to write. MakeLetters picks a source, either the labels of a job, the
 * households of a list or the records of a list, and sends the records through one callback that
 * fills the template, draws a barcode serial and adds the pages. The sources deliver their records
 * one by one, and the order of delivery is the order of the letters and of counted serials.
 */
#include "labpdf/letters.h"

#include <algorithm>
#include <cstdio>

#include "core/files/checked_counter_name.h"
#include "core/files/key_file.h"
#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/ports/failure.h"
#include "core/text/upper_case.h"
#include "labpdf/household_pieces.h"

namespace labels {
namespace {

// Records of a list in zip order are read this many positions at a time, each window in
// record order, so memory stays flat however long the list.
constexpr size_t kWindow = 4096;

// Only a failure to open is reworded, keeping its kind and subject; one thrown by Next passes
// through unchanged. An empty piece marks the end of the input.
std::string ReadWhole(JobFiles& files, const std::string& path) {
  std::unique_ptr<JobInput> input;
  try {
    input = files.OpenJob(path);
  } catch (const Failure& failure) {
    throw Failure(failure.kind(), failure.subject(), "cannot open the template");
  }
  std::string text;
  for (std::string_view piece = input->Next(); !piece.empty(); piece = input->Next()) text += piece;
  return text;
}

// The size test comes first because substr with a start beyond the end of a short path would
// throw.
bool EndsWithMd(const std::string& path) { return path.size() >= 3 && Lower(path.substr(path.size() - 3)) == ".md"; }

// The suffix decides how ReadLetterTemplate reads the source. Its errors become usage errors that
// begin with path, line and column.
LetterTemplate TemplateOf(const std::string& path, JobFiles& files) {
  std::string source = ReadWhole(files, path);
  try {
    return ReadLetterTemplate(source, EndsWithMd(path));
  } catch (const TemplateError& error) {
    throw UsageError{path + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " +
                     error.message};
  }
}

// The window and the paper it goes on, checked against the paper given.
void ReadPage(const CommandLine& line, const Paper* paper, Settings& settings, LetterStyle& style) {
  if (std::optional<std::string> window = line.Value("--window")) {
    if (!WindowNamed(*window, style.window))
      throw UsageError{"--window takes 10, dl, dl-a or dl-b, not \"" + *window + "\""};
    const Paper& needed = WindowPaper(style.window);
    // A --paper that disagrees with the window is refused, since the placement is worked out for
    // one sheet. With no --paper the window's own sheet is taken, and the default paper is not
    // consulted.
    if (paper && paper->id != needed.id)
      throw UsageError{"--window " + *window + " is for " + std::string(needed.name) + " paper"};
    paper = &needed;
  }
  if (!paper) paper = &DefaultPaper(settings);
  style.width = paper->width;
  style.height = paper->height;
  // Set from the paper finally chosen, so it has to follow the window check and the default above.
  style.margin = paper->id == "A4" ? 25 * kPointsPerMillimetre : kPointsPerInch;
  if (std::optional<std::string> font = line.Value("--font")) {
    if (*font != "serif" && *font != "sans") throw UsageError{"--font takes serif or sans, not \"" + *font + "\""};
    style.sans = *font == "sans";
  }
  style.duplex = line.Has("--duplex");
}

// The options only letters take; those letters refuse are in the table of job modes.
void CheckCompanions(const CommandLine& line, const PieceOptions& pieces, const LetterJob& letters) {
  if (pieces.imb && letters.style.window != LetterWindow::kUs10) throw UsageError{"--imb goes with --window 10"};
  if (letters.split && (line.Has("-o") || line.Has("--pages")))
    throw UsageError{"--split writes a file per letter: not with -o or --pages"};
  // A list counts as the source of the letters only when no job is named. With a job the list
  // merely supplies the records behind its labels, so an order or a choice of records has no place
  // there.
  bool list_alone = letters.list && line.operands.empty();
  if ((letters.zip_key || letters.records) && !list_alone)
    throw UsageError{"--zip-order and --records go with --list and no job"};
}

}  // namespace

std::vector<OptionSyntax> LetterOptions() {
  return {{"--letter", true},    {"--window", true},
          {"--font", true},      {"--date", true},
          {"--title-case"},      {"--duplex"},
          {"--split", true},     {"--records", true},
          {"--zip-order", true}, {"--salutation-default", true}};
}

// The caller must have seen --letter, whose value is dereferenced at the end. ReadPage runs before
// CheckCompanions, which looks at the window it sets, and the template is opened last, so a wrong
// option is told before a wrong template.
LetterJob LetterJobOf(const CommandLine& line, const PieceOptions& pieces, const Paper* paper, Settings& settings,
                      JobFiles& files) {
  LetterJob letters{.split = line.Value("--split"), .list = line.Value("--list"), .households = pieces.households};
  // A list without a drive gets B:, so LAB.001 becomes B:LAB.001. ListRecords relies on the
  // two-character prefix when it cuts the name with substr(2).
  if (letters.list && (letters.list->size() < 2 || (*letters.list)[1] != ':')) letters.list = "B:" + *letters.list;
  ReadPage(line, paper, settings, letters.style);
  letters.style.return_address = pieces.return_address;
  if (std::optional<std::string> drive = line.Value("--zip-order")) letters.zip_key = KeyFileName(*drive);
  if (std::optional<std::string> records = line.Value("--records")) {
    letters.records = ParseNumberRanges(*records);
    if (!letters.records)
      throw UsageError{"--records takes record numbers and ranges such as 12-40, not \"" + *records + "\""};
  }
  CheckCompanions(line, pieces, letters);

  std::string date = line.Value("--date").value_or(settings.Today());
  letters.wording.date = LongDate(date);
  // LongDate gives an empty text for a date it cannot read, and today's date from the settings
  // passes the same test.
  if (letters.wording.date.empty()) throw UsageError{"--date takes a date as YYYY-MM-DD, not \"" + date + "\""};
  if (std::optional<std::string> text = line.Value("--salutation-default")) letters.wording.salutation_default = *text;
  letters.wording.title_case = line.Has("--title-case");
  letters.letter = TemplateOf(*line.Value("--letter"), files);
  return letters;
}

namespace {

using RecordSink = std::function<void(const LetterRecord&)>;

// The name alone is no address. A record with the name ANN LEE and a block of that one line has
// none unless it has a city and state or a zip; with an empty name, a single line is enough.
bool HasAddress(const LetterRecord& record) {
  return !record.city_state.empty() || !record.zip.empty() ||
         record.block.lines.size() > (record.name.empty() ? 0u : 1u);
}

std::string NumberText(int64_t number) { return std::to_string(number); }

// The records of the list alone, in record or zip order, deleted ones and those --records
// leaves out passed over; each with its record number.
void ListRecords(const LetterJob& letters, Drives& drives,
                 const std::function<void(const LabelRecord&, int64_t)>& sink) {
  LabelFileReader reader = LabelFileReader::OpenForUse(drives, *letters.list);
  ListExtent extent = ReadListExtent(drives, CheckedCounterName(letters.list->substr(2)), reader);
  // Both ways of reading below end in this filter, so deleted records and unwanted numbers are
  // dropped alike in record and zip order.
  auto take = [&](const LabelRecord& record, int64_t number) {
    if (record.status() == kDeleted) return;
    if (letters.records && !InRanges(*letters.records, static_cast<int>(number))) return;
    sink(record, number);
  };
  if (!letters.zip_key) {
    reader.ExpectRecords(extent.highest);
    for (int64_t number = 1; number <= extent.highest; ++number) take(reader.Read(number), number);
  } else {
    std::vector<int32_t> order = ReadKeyList(drives, *letters.zip_key, extent.highest);
    std::vector<LabelRecord> window;
    // An order of 10000 entries is read as 4096, 4096 and 1808 records, the last window being cut
    // to what is left.
    for (size_t first = 0; first < order.size(); first += kWindow) {
      size_t count = std::min(kWindow, order.size() - first);
      std::vector<size_t> by_number(count);
      for (size_t i = 0; i < count; ++i) by_number[i] = i;
      // Sorts positions, not records. For the order 7, 3, 5 the positions become 1, 2, 0, so the
      // file is read as 3, 5, 7 while each record lands in its own place and is handed on as 7, 3,
      // 5.
      std::sort(by_number.begin(), by_number.end(),
                [&](size_t a, size_t b) { return order[first + a] < order[first + b]; });
      window.assign(count, LabelRecord());
      for (size_t i : by_number) window[i] = reader.Read(order[first + i]);
      for (size_t i = 0; i < count; ++i) take(window[i], order[first + i]);
    }
  }
  reader.Close();
}

// Holds the kept records in memory, because they are grouped together. The two vectors grow in
// step, so household.first finds both the record and its number. As --records has been applied
// already, a household is formed from the chosen records alone.
void HouseholdsOfList(const LetterJob& letters, Drives& drives, const RecordSink& sink) {
  std::vector<LabelRecord> records;
  std::vector<int64_t> numbers;
  ListRecords(letters, drives, [&](const LabelRecord& record, int64_t number) {
    records.push_back(record);
    numbers.push_back(number);
  });
  for (const Household& household : HouseholdsOf(records)) {
    LetterRecord letter = LetterRecordOf(records[household.first], NumberText(numbers[household.first]));
    if (!household.block.lines.empty()) letter.name = household.block.lines[0];
    letter.block = household.block;
    sink(letter);
  }
}

// The start holds bytes already taken from the job, so they are fed before job.Next(). An empty
// start ends the loop at once and the job is not read.
void EachLabel(JobInput& job, std::string_view start, const LabelJobReader::LabelSink& sink) {
  LabelJobReader reader([&](const PrintedLabel& label) {
    if (!IsAlignmentLabel(label)) sink(label);
  });
  for (std::string_view piece = start; !piece.empty(); piece = job.Next()) reader.Feed(piece);
  reader.Finish();
}

// The labels of the job, with their records from the list when there is one.
void JobRecords(const LetterJob& letters, JobInput& job, std::string_view start, Drives& drives, const RecordSink& sink,
                std::vector<std::string>& notes) {
  // The list is dereferenced here without a test: ReadHouseholds refuses --households without
  // --list.
  if (letters.households) {
    for (const MailingPiece& piece : HouseholdPieces(LabelsOfJob(job, start), drives, *letters.list, notes)) {
      LetterRecord letter = LetterRecordOf(piece.label);
      letter.block = piece.block;
      if (!piece.block.lines.empty()) letter.name = piece.block.lines[0];
      sink(letter);
    }
    return;
  }
  if (!letters.list) {
    EachLabel(job, start, [&](const PrintedLabel& label) { sink(LetterRecordOf(label)); });
    return;
  }
  LabelFileReader reader = LabelFileReader::OpenForUse(drives, *letters.list);
  EachLabel(job, start,
            [&](const PrintedLabel& label) { sink(LetterRecordOf(RecordOfLabel(reader, label), label.number)); });
  reader.Close();
}

}  // namespace

// Without a job the list must be set, as both remaining branches read it.
void MakeLetters(const LetterJob& letters, JobInput* job, std::string_view start, Drives& drives,
                 ImbNumbering* numbering, LetterOutputs& outputs, std::vector<std::string>& notes) {
  LetterPages pages(letters.style);
  RecordSink letter = [&](const LetterRecord& record) {
    // Leaves before a serial is drawn or an output opened, so a record without an address uses up
    // neither.
    if (!HasAddress(record)) return;
    std::vector<FilledBlock> body = FillLetter(letters.letter, record, letters.wording);
    std::optional<ImbSymbol> barcode;
    if (numbering && !record.block.zip.empty()) {
      // ImbNumbering::Next looks at nothing of the label but its number, so an otherwise blank
      // label will do.
      PrintedLabel label;
      label.number = record.number;
      barcode = numbering->Next(label, record.block.zip);
    }
    // Open comes before the pages are added and Close after them, one pair per letter, which lets
    // an output be a file of its own.
    pages.Add(body, record.block, barcode ? &*barcode : nullptr, outputs.Open(record.number));
    outputs.Close();
  };
  if (job) {
    JobRecords(letters, *job, start, drives, letter, notes);
  } else if (letters.households) {
    HouseholdsOfList(letters, drives, letter);
  } else {
    ListRecords(letters, drives,
                [&](const LabelRecord& record, int64_t number) { letter(LetterRecordOf(record, NumberText(number))); });
  }
}

}  // namespace labels
