// The four record transactions of the request loop. Each starts with the cursor at the
// number cell and shows its outcome on the form; a platform failure propagates as Failure.
#pragma once

#include "labentry/entry_state.h"

namespace labels {

enum class FetchOutcome { kInvalid, kActive, kDeleted };

// A new record at the next record number, from the cells as the field entry leaves them.
void AddRecord(EntryState& state);
// Reads the record whose number is typed; the cells and the form then show it.
FetchOutcome FetchRecord(EntryState& state);
// Reads record value as a Fetch of that typed number does, the number shown at the cursor.
FetchOutcome FetchRecordNumber(EntryState& state, double value);
// Rewrites the fetched record from the field entry. Only while state.fetched.
void ChangeRecord(EntryState& state);
// Marks the fetched record deleted; no other byte of it changes. Only while state.fetched.
void DeleteRecord(EntryState& state);

}  // namespace labels
