/*
 * Turns the labels of a print job into mailing pieces, one per household. HouseholdPieces reads
 * each label's record back through RecordOfLabel, which throws when the two disagree, and keeps
 * the records and their labels in two parallel vectors. HouseholdsOf groups the records and
 * returns indices into the first vector, by which each piece finds its label in the second.
 */
#include "labpdf/household_pieces.h"

#include <cctype>
#include <map>

#include "core/files/label_file_reader.h"
#include "core/files/list_entry.h"
#include "core/ports/failure.h"
#include "core/postal/mailing_groups.h"
#include "core/text/latin_upper.h"
#include "core/text/transliteration.h"

namespace labels {
namespace {

// Gives 0 for text that is empty, too long or not all digits. The caller refuses anything below 1,
// so "00000" is refused too. Five digits at most keep stoll far from overflow.
int64_t RecordNumberOf(const PrintedLabel& label) {
  if (label.number.empty() || label.number.size() > 5) return 0;
  for (char c : label.number) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  }
  return std::stoll(label.number);
}

// Whether everyone of the household is one person as lablist duplicates compares them (two
// records of one person, "Zoë" and "Zoe"): then no family is named.
bool OnePerson(const std::vector<LabelRecord>& records, const std::vector<size_t>& household) {
  // Compares every pair, so one differing pair makes the answer false; a household of one gives
  // true.
  for (size_t i = 0; i < household.size(); ++i) {
    for (size_t j = i + 1; j < household.size(); ++j) {
      if (!SamePerson(records[household[i]], records[household[j]])) return false;
    }
  }
  return true;
}

}  // namespace

LabelRecord RecordOfLabel(LabelFileReader& reader, const PrintedLabel& label) {
  int64_t number = RecordNumberOf(label);
  if (number < 1) {
    throw Failure(FailureKind::kJobNotOfList, reader.name(), "a label without a record number (" + label.number + ")");
  }
  LabelRecord record = reader.Read(number);
  // Compares the composed lines, so a change to the record that leaves its block the same passes.
  if (AddressBlockOf(record).lines != AddressBlockOf(label).lines) {
    throw Failure(FailureKind::kJobNotOfList, reader.name(),
                  "record " + label.number + " is not what the job printed for it; print the job again");
  }
  return record;
}

std::vector<Household> HouseholdsOf(const std::vector<LabelRecord>& records) {
  std::map<size_t, std::vector<size_t>> households;  // by their first record
  std::vector<bool> grouped(records.size(), false);
  for (std::vector<size_t>& group : GroupRecords(records, Grouping::kHousehold)) {
    for (size_t i : group) grouped[i] = true;
    // std::move is only a cast here: the vector is emptied by the assignment itself, after
    // group.front() has given the key.
    households[group.front()] = std::move(group);
  }
  std::vector<Household> pieces;
  for (size_t i = 0; i < records.size(); ++i) {
    auto household = households.find(i);
    // A later member of a group adds nothing, as its piece was made at the first. With one group
    // {0, 2} among three records, 0 gives the household, 1 a piece of its own, and 2 is skipped.
    if (grouped[i] && household == households.end()) continue;
    Household piece{i, AddressBlockOf(records[i])};
    if (household != households.end()) {
      std::string last = FoldedWords(ExportText(records[i], Field::kLastName));
      bool one_name = !last.empty() && !OnePerson(records, household->second);
      for (size_t member : household->second) {
        one_name = one_name && FoldedWords(ExportText(records[member], Field::kLastName)) == last;
      }
      if (one_name && !piece.block.lines.empty()) {
        // Only the name line changes; the rest is the first record's address. The name keeps that
        // record's spelling in capitals, as folding serves the comparison alone.
        piece.block.lines[0] = "THE " + LatinUpper(ExportText(records[i], Field::kLastName)) + " FAMILY";
      }
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<MailingPiece> HouseholdPieces(const std::vector<PrintedLabel>& labels, Drives& drives,
                                          const std::string& list, std::vector<std::string>& notes) {
  LabelFileReader reader = LabelFileReader::OpenForUse(drives, list);
  std::vector<PrintedLabel> printed;
  std::vector<LabelRecord> records;
  for (const PrintedLabel& label : labels) {
    if (IsAlignmentLabel(label)) continue;
    LabelRecord record = RecordOfLabel(reader, label);
    // Tested after RecordOfLabel, so a deleted record whose block has changed still refuses the
    // whole job.
    if (record.status() == kDeleted) {
      std::vector<std::string> lines = AddressBlockOf(label).lines;
      notes.push_back(list + ": record " + label.number + (lines.empty() ? "" : " (" + lines.front() + ")") +
                      " was deleted after the job was printed; its piece is left out");
      continue;
    }
    // Both vectors must grow together: household.first, an index into records, also picks the
    // label from printed.
    records.push_back(record);
    printed.push_back(label);
  }
  reader.Close();
  std::vector<MailingPiece> pieces;
  for (Household& household : HouseholdsOf(records)) {
    pieces.push_back({std::move(household.block), printed[household.first]});
  }
  return pieces;
}

}  // namespace labels
