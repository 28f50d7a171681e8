// One piece per household: the labels of a labprint job read against the list they were
// printed from. Each label's record (by the record number on its tag) is read from the list
// through the drives, and its address block composed again; a block that differs from the
// label's (the list changed since the job, or it is another list) refuses the whole job.
// The records are then grouped by household as lablist duplicates groups them
// (core/postal/mailing_groups.h), and each household gets one piece, where its first label was:
// addressed to "THE SMITH FAMILY" when every last name of the household is the same after
// folding and it is more than one person (two records that lablist duplicates calls the same
// person, "Zoë Adams" and "Zoe Adams", are her, not a family), else to its first record's
// name. Alignment labels are left out, and so is the label of a record deleted since the job
// was printed, with a note naming it.
#pragma once

#include <string>
#include <vector>

#include "core/files/label_file_reader.h"
#include "core/jobs/label_job_reader.h"
#include "core/ports/drives.h"
#include "labpdf/address_block.h"

namespace labels {

struct MailingPiece {
  AddressBlock block;
  PrintedLabel label;  // the household's first label: its record number is the serial
};

// The record of a label, read from the list it was printed from. Throws Failure: the list's
// own, and "the job does not fit the list" when the label has no record number or its record
// is no longer what it printed.
LabelRecord RecordOfLabel(LabelFileReader& reader, const PrintedLabel& label);

struct Household {
  size_t first;        // the index of its first record
  AddressBlock block;  // addressed to the household
};
// One piece per household of records, in the order of their first records; a record in no
// household is a piece of its own.
std::vector<Household> HouseholdsOf(const std::vector<LabelRecord>& records);

// Throws Failure: the list's own (53 no such list, 62 a record the job names that the list
// lacks), and "the job does not fit the list" naming the first label that differs.
// notes: one line for each label left out.
std::vector<MailingPiece> HouseholdPieces(const std::vector<PrintedLabel>& labels, Drives& drives,
                                          const std::string& list, std::vector<std::string>& notes);

}  // namespace labels
