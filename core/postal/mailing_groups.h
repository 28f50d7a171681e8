// Records grouped by where their mail goes: the same address and zip as the contact
// comparison keys them (contact_match.h, with the standard street forms of
// address_standard.h). Within one address, the same person is the same last name and
// either the same first name or a first name that is the initial of the other's ("J" and
// "JOHN"), all folded (transliteration.h); a household is everyone at the address. Shared
// by lablist duplicates and labpdf's one piece per household.
//
// Records are put in buckets by address and zip in one pass (a hash table); within a bucket
// each record's names are folded once and the records sorted by them, so the time grows
// with the list even when every record has the same address.
#pragma once

#include <cstddef>
#include <vector>

#include "core/files/label_record.h"

namespace labels {

enum class Grouping { kSamePerson, kHousehold };

// Groups of two or more records, each as indexes into records in increasing order, the
// groups in the order of their first record. Records without an address are in no group.
std::vector<std::vector<size_t>> GroupRecords(const std::vector<LabelRecord>& records, Grouping grouping);

bool SamePerson(const LabelRecord& a, const LabelRecord& b);

}  // namespace labels
