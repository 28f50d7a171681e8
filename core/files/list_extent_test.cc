/*
 * Runs ReconcileListExtent over pairs of counter and file size, without drives or files, and
 * checks both the extent and the note.
 */
#include "core/files/list_extent.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(ListExtentTest, ACounterThatHidesRecordsGivesWayToTheFile) {
  struct Case {
    int16_t counter;
    int64_t whole_records;
    int64_t highest;
    const char* note;
  };
  // Counters 0 and 1 both mean no records, so neither gives a note on an empty file; a negative
  // one does, though the extent is 0 too.
  const Case cases[] = {
      {4, 3, 3, ""},  // as labentry leaves it
      {0, 0, 0, ""},  // a new list
      {1, 0, 0, ""},
      {9, 3, 8, ""},                                                   // ahead: refused where read
      {0, 3, 3, "COUNTER WAS 0, FILE HOLDS 3 RECORDS, ALL ARE READ"},  // also fewer than 2 bytes
      {-1, 3, 3, "COUNTER WAS -1, FILE HOLDS 3 RECORDS, ALL ARE READ"},
      {-5, 3, 3, "COUNTER WAS -5, FILE HOLDS 3 RECORDS, ALL ARE READ"},
      {-5, 0, 0, "COUNTER WAS -5, FILE HOLDS 0 RECORDS, ALL ARE READ"},
      {2, 3, 3, "COUNTER WAS 2, FILE HOLDS 3 RECORDS, ALL ARE READ"},  // behind a killed run
      {-32768, 32767, 32767, "COUNTER WAS -32768, FILE HOLDS 32767 RECORDS, ALL ARE READ"},
  };
  for (const Case& c : cases) {
    ListExtent extent = ReconcileListExtent(c.counter, c.whole_records);
    EXPECT_EQ(extent.highest, c.highest) << c.counter << " on " << c.whole_records;
    EXPECT_EQ(extent.note, c.note) << c.counter << " on " << c.whole_records;
    // The note must fit on a screen line; the longest here, with -32768 and 32767, has 58
    // characters.
    EXPECT_LE(extent.note.size(), 79u);
  }
}

}  // namespace
}  // namespace labels
