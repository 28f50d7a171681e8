/*
 * Checks a label list record by record and against its counter, prints what it finds, and on
 * request mends the counter and a torn tail. CheckList leads: ReadList loads the bytes and the
 * counter into a ListRead, FindingsOf sorts what is wrong into faults, warnings and notes, and
 * Repair works from the same ListRead through the file it keeps open. The faults Repair can mend
 * must stand first among the faults, because CheckList drops as many from the front as Repair
 * reports mended. What is left decides the exit code.
 */
#include "lablist/list_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/list_entry.h"
#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "core/postal/country_formats.h"
#include "core/postal/mailing_groups.h"
#include "core/postal/postcode_shape.h"
#include "core/text/upper_case.h"
#include "lablist/list_backup.h"
#include "lablist/list_names.h"
#include "lablist/postal_parts.h"
#include "lablist/zip3_states.h"

namespace labels {
namespace {

// Faults make the check fail, warnings do so only under the strict option, and notes never do. The
// order of the faults matters: see FindingsOf.
struct Findings {
  std::vector<std::string> faults;
  std::vector<std::string> warnings;
  std::vector<std::string> notes;
  int64_t deleted = 0;
};

// The lambda takes an unsigned char because isdigit is undefined for the negative values a plain
// char can hold.
bool IsFiveDigits(std::string_view zip) {
  return zip.size() == 5 && std::all_of(zip.begin(), zip.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The word a format writes just before the postcode: "CH-" of "%A%nCH-%Z %C"; empty where
// the postcode follows another field or a line's start, or only blanks or commas come between.
std::string_view WordBeforePostcode(std::string_view format) {
  size_t postcode = format.find("%Z");
  if (postcode == std::string_view::npos) return {};
  // Steps back until the two characters before start are a % and its letter, or the format begins.
  // In "%A%nCH-%Z %C" the postcode is at 7 and start stops at 4, just after %n, which leaves
  // "CH-".
  size_t start = postcode;
  while (start > 0 && !(start >= 2 && format[start - 2] == '%')) --start;
  std::string_view before = format.substr(start, postcode - start);
  bool word = std::any_of(before.begin(), before.end(), [](unsigned char c) { return std::isalnum(c); });
  return word ? before : std::string_view();
}

// An address abroad whose lines hold no postcode of its country where its format puts one.
void WarnOfPostcodeAbroad(const LabelRecord& record, const std::string& where, Findings& findings) {
  // Three readings are tried in turn: the record as it stands, its lines in capitals, and those
  // with the format's word put in front. The first that yields a fitting postcode ends the check
  // without a warning.
  std::optional<RecordAbroad> abroad = ReadRecordAbroad(record);
  if (!abroad) return;
  const CountryFormat& country = *abroad->country;
  // A country with no postcode pattern, or whose format has no place for one, gives nothing to
  // look for.
  if (country.postcode.empty() || country.format.find("%Z") == std::string_view::npos) return;
  auto has_postcode = [&](const AbroadAddress& address) {
    return !address.postcode.empty() && PostcodeFits(country, address.postcode);
  };
  if (has_postcode(abroad->address)) return;
  // Lines typed in small letters where the post writes capitals ("10115 Berlin") hold their
  // postcode where the format puts it all the same.
  const AddressLines typed = AddressLinesOf(record);
  std::optional<AbroadAddress> in_capitals =
      ReadAbroadLines(country, PostalUpper(typed.address1), PostalUpper(typed.address2));
  if (in_capitals && has_postcode(*in_capitals)) return;
  // A postcode typed without the text the format writes before it ("8001 Zürich" where the
  // format makes CH-8001 Zürich) is where the format puts it all the same.
  if (std::string_view before = WordBeforePostcode(country.format); !before.empty()) {
    std::string line1 = PostalUpper(typed.address1), line2 = PostalUpper(typed.address2);
    std::string with1 = std::string(before) + line1, with2 = std::string(before) + line2;
    // Which line holds the postcode is not known, so the word goes before one line at a time while
    // the other stays as typed: "8001 ..." on the second line is read as "CH-8001 ...".
    for (auto [first, second] : {std::pair{&with1, &line2}, std::pair{&line1, &with2}}) {
      std::optional<AbroadAddress> read = ReadAbroadLines(country, *first, *second);
      if (read && has_postcode(*read)) return;
    }
  }
  std::string lines = typed.address1 + " / " + typed.address2;
  // The example shown is the first of the comma-separated ones; with no comma, find returns npos
  // and substr takes the whole text.
  findings.warnings.push_back(where + "no postcode of " + std::string(country.name) + " (such as " +
                              std::string(country.examples.substr(0, country.examples.find(','))) +
                              ") where its format puts one: \"" + lines + "\"");
}

// What an active record lacks for a label to reach its address.
void WarnOfRecord(const LabelRecord& record, int64_t n, Findings& findings) {
  if (record.status() != kActive) return;
  std::string where = "record " + std::to_string(n) + ": ";
  auto empty = [&](Field field) { return ExportText(record, field).empty(); };
  if (empty(Field::kLastName) && empty(Field::kFirstName)) findings.warnings.push_back(where + "no name");
  if (empty(Field::kAddress1) && empty(Field::kAddress2)) findings.warnings.push_back(where + "no address line");
  std::string zip = ExportText(record, Field::kZip), city_state = ExportText(record, Field::kCityState);
  std::string state = StateOfCityState(city_state);
  // The branches exclude one another, so a record gets at most one warning about its zip and city
  // state. With state, zip and city state all empty, none applies.
  if (!state.empty() && !IsFiveDigits(zip)) {
    findings.warnings.push_back(where + "zip \"" + zip + "\" of an address in " + state + " is not five digits");
  } else if (state.empty() && IsFiveDigits(zip)) {
    findings.warnings.push_back(where + "city state \"" + city_state + "\" of zip " + zip +
                                " ends in no two-letter state");
  } else if (state.empty() && !zip.empty() && !IsFiveDigits(zip)) {
    findings.warnings.push_back(where + "zip \"" + zip +
                                "\" is not a US zip (five digits); an address abroad has its postcode on its lines "
                                "and no zip");
  } else if (state.empty() && zip.empty() && !city_state.empty() && !FindCountry(city_state)) {
    findings.warnings.push_back(where + "city state \"" + city_state +
                                "\" ends in no two-letter state and names no country");
  } else if (!state.empty() && !ZipFitsState(zip, state)) {
    // The first branch has already taken every zip that is not five digits, so here the first
    // three characters are digits and stoi can read them: "02134" gives "021", which is 21.
    findings.warnings.push_back(where + "zip " + zip + " is not one of " + state + "'s: " + zip.substr(0, 3) +
                                " belongs to " + std::string(StatesOfZip3(std::stoi(zip.substr(0, 3)))));
  }
  WarnOfPostcodeAbroad(record, where, findings);
}

// Runs on deleted records too, unlike WarnOfRecord, so a control byte in a deleted record is still
// a fault.
void CheckRecord(const LabelRecord& record, int64_t n, Findings& findings) {
  std::string where = "record " + std::to_string(n) + ": ";
  if (record.status() != kActive) ++findings.deleted;
  if (record.status() != kActive && record.status() != kDeleted) {
    findings.notes.push_back(where + "status byte " + ExportText(record, Field::kStatus) +
                             " (neither blank nor D) counts as deleted");
  }
  for (Field field : kColumnOrder) {
    std::string_view bytes = record.Get(field);
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Without the cast, a byte above 127 could be negative where char is signed, and would pass
      // for a control byte.
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte < 32 || byte == 127) {
        findings.faults.push_back(where + std::string(FieldTitleOf(field)) + ": control byte " + std::to_string(byte) +
                                  " at position " + std::to_string(i + 1));
        // One fault a field is enough: only its first control byte is reported, counted from 1, so
        // a tab at index 4 reads "control byte 9 at position 5".
        break;
      }
    }
    if (IsTextField(field) && bytes.find(kEndMarker) == std::string_view::npos && bytes.back() == ' ') {
      findings.notes.push_back(where + std::string(FieldTitleOf(field)) + ": ends in blanks without its end marker");
    }
  }
}

// The records lablist duplicates calls the same person at the same address, by its own
// comparison (mailing_groups.h), so the two never disagree.
void FindDuplicates(const std::vector<LabelRecord>& records, Findings& findings) {
  // GroupRecords returns indexes into active, and numbers turns them back into record numbers. If
  // record 2 of three is deleted, numbers is {1, 3} and the group {0, 1} is reported as "1 and 3".
  std::vector<LabelRecord> active;
  std::vector<int64_t> numbers;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].status() != kActive) continue;
    active.push_back(records[i]);
    numbers.push_back(static_cast<int64_t>(i) + 1);
  }
  for (const std::vector<size_t>& group : GroupRecords(active, Grouping::kSamePerson)) {
    std::string which;
    for (size_t k = 0; k < group.size(); ++k) {
      which += (k == 0 ? "" : k + 1 == group.size() ? " and " : ", ") + std::to_string(numbers[group[k]]);
    }
    const LabelRecord& first = active[group.front()];
    // An address abroad has no zip: its country line tells where it is.
    std::string zip = ExportText(first, Field::kZip);
    findings.notes.push_back("records " + which + ": likely the same person at the same address (" +
                             ExportText(first, Field::kFirstName) + " " + ExportText(first, Field::kLastName) + ", " +
                             (zip.empty() ? ExportText(first, Field::kCityState) : zip) +
                             "; lablist duplicates shows them)");
  }
}

// The list's bytes and counter, read under the lock when it is to be repaired.
struct ListRead {
  ListNames names;
  // Stays open from the read to the end of CheckList, since Repair cuts the torn tail through it.
  std::unique_ptr<File> file;
  std::string bytes;
  // Empty when there is no counter file; the report then says "missing" and the backup holds the
  // list alone.
  std::optional<std::string> counter_bytes;
  int64_t whole = 0;
  // The bytes left after the last whole record; zero when the file ends on a record boundary.
  size_t torn = 0;
  // One more than the number of the last record, so a list of two records needs 3.
  int counter = 0;
  bool counter_fits = false;
};

ListRead ReadList(Drives& drives, const CheckOptions& options) {
  ListRead list;
  list.names = NamesOfList(options.list);
  drives.Open(list.names.list, OpenMode::kReadExisting)->Close();
  list.file = drives.Open(list.names.list, OpenMode::kRandomAccess);
  // The lock comes before the read, so the bytes that are judged, backed up and mended are those
  // read while holding it. A plain check takes no lock.
  if (options.repair && !list.file->TryLock()) throw Failure(FailureKind::kFileInUse, list.names.list);
  list.bytes.resize(list.file->Size());
  // Cuts the buffer to what was really read, in case that is less than the size asked for.
  list.bytes.resize(list.file->ReadAt(0, list.bytes.data(), list.bytes.size()));
  list.counter_bytes = ReadIfExists(drives, list.names.counter);
  list.whole = static_cast<int64_t>(list.bytes.size() / kRecordLength);
  list.torn = list.bytes.size() % kRecordLength;
  list.counter = DecodeCounter(list.counter_bytes.value_or(""));
  // An empty list may have a counter of 1 or 0; otherwise only whole + 1 fits.
  list.counter_fits = list.counter == list.whole + 1 || (list.counter == 0 && list.whole == 0);
  return list;
}

Findings FindingsOf(const ListRead& list) {
  Findings findings;
  std::vector<LabelRecord> records;
  records.reserve(static_cast<size_t>(list.whole));
  for (int64_t n = 1; n <= list.whole; ++n) {
    records.emplace_back(
        std::string_view(list.bytes).substr(static_cast<size_t>(n - 1) * kRecordLength, kRecordLength));
    CheckRecord(records.back(), n, findings);
    WarnOfRecord(records.back(), n, findings);
  }
  FindDuplicates(records, findings);
  if (!list.counter_fits) {
    std::string said = list.counter_bytes ? "counter " + list.names.counter + " says " + std::to_string(list.counter) +
                                                " (records 1 to " + std::to_string(list.counter - 1) + ")"
                                          : "there is no counter " + list.names.counter;
    // Goes in front of the record faults. The torn tail below is inserted later and so lands
    // before it: torn tail, counter, then the records.
    findings.faults.insert(findings.faults.begin(),
                           said + " but the file holds " + std::to_string(list.whole) + " whole records");
  }
  if (list.torn) {
    findings.faults.insert(findings.faults.begin(), "the file ends in " + std::to_string(list.torn) +
                                                        " bytes of a torn record after record " +
                                                        std::to_string(list.whole));
  }
  return findings;
}

// Mends the counter and a torn tail after a backup; the number of faults mended.
size_t Repair(Drives& drives, Outside& outside, ListRead& list) {
  size_t mendable = (list.counter_fits ? 0 : 1) + (list.torn ? 1 : 0);
  // The counter is written as an int16_t, whose greatest value is 32767. A list of more than 32766
  // whole records is therefore left alone, torn tail included, and its faults stand.
  if (mendable == 0 || list.whole + 1 > 32767) return 0;
  const ListNames& names = list.names;
  // Must come before the first change: if no backup can be made, the failure leaves the list and
  // its counter as they were.
  outside.Print(BackUpList(drives, names, list.bytes, list.counter_bytes));
  if (list.torn) {
    // Keeps the whole records and drops only the tail. The cut is synced before the counter is
    // written to match.
    list.file->Truncate(static_cast<uint64_t>(list.whole) * kRecordLength);
    list.file->Sync();
    outside.Print(names.list + ": repaired: cut the " + std::to_string(list.torn) + " bytes after record " +
                  std::to_string(list.whole) + "\n");
  }
  if (!list.counter_fits) {
    CounterFile counter_file = CounterFile::Open(drives, names.counter);
    // The cast cannot overflow, because larger values returned above. Two whole records give 3.
    counter_file.Write(static_cast<int16_t>(list.whole + 1));
    counter_file.Close();
    outside.Print(names.list + ": repaired: counter " + names.counter + " set to " + std::to_string(list.whole + 1) +
                  "\n");
  }
  return mendable;
}

}  // namespace

int CheckList(Drives& drives, Outside& outside, const CheckOptions& options) {
  ListRead list = ReadList(drives, options);
  Findings findings = FindingsOf(list);
  const std::string& name = list.names.list;
  std::string report = name + ": " + std::to_string(list.whole) + " records, " + std::to_string(findings.deleted) +
                       " deleted, counter " + (list.counter_bytes ? std::to_string(list.counter) : "missing") + "\n";
  for (const std::string& fault : findings.faults) report += name + ": fault: " + fault + "\n";
  for (const std::string& warning : findings.warnings) report += name + ": warning: " + warning + "\n";
  for (const std::string& note : findings.notes) report += name + ": note: " + note + "\n";
  // Printed before the repair, so the report shows the list as it was read, and is out even if the
  // backup then fails.
  outside.Print(report);
  if (options.repair) {
    size_t mended = Repair(drives, outside, list);
    // Repair mends either nothing or both of the file's own faults that are present, and those
    // stand first, so erasing that many from the front leaves just the faults that remain.
    findings.faults.erase(findings.faults.begin(), findings.faults.begin() + static_cast<long>(mended));
  }
  list.file->Close();
  bool faulty = !findings.faults.empty() || (options.strict && !findings.warnings.empty());
  return faulty ? CodeOf(FailureKind::kListFaults) : 0;
}

}  // namespace labels
