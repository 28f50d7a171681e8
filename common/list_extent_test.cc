/*
 * Checks which record number counts as the highest when the stored counter and the file's size
 * disagree, and which note goes with it.
 */
#include "common/list_extent.h"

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
  // The counter holds the next record number, so 4 means 3 records. One that is ahead is kept, 9
  // giving 8 over a file of 3; one that is behind or negative gives way to the file's count, with
  // a note. Zero on an empty file passes silently.
  const Case cases[] = {
      {4, 3, 3, ""},                                                      // as labentry leaves it
      {0, 0, 0, ""},                                                      // a new list
      {1, 0, 0, ""},
      {9, 3, 8, ""},                                                      // ahead: refused where read
      {0, 3, 3, "RECORD COUNTER WAS 0: READING THE 3 RECORDS THE FILE HOLDS"},  // also fewer than 2 bytes
      {-1, 3, 3, "RECORD COUNTER WAS -1: READING THE 3 RECORDS THE FILE HOLDS"},
      {-5, 3, 3, "RECORD COUNTER WAS -5: READING THE 3 RECORDS THE FILE HOLDS"},
      {-5, 0, 0, "RECORD COUNTER WAS -5: READING THE 0 RECORDS THE FILE HOLDS"},
      {2, 3, 3, "RECORD COUNTER WAS 2: READING THE 3 RECORDS THE FILE HOLDS"},  // behind a killed run
      {-32768, 32767, 32767, "RECORD COUNTER WAS -32768: READING THE 32767 RECORDS THE FILE HOLDS"},
  };
  for (const Case& c : cases) {
    ListExtent extent = ReconcileListExtent(c.counter, c.whole_records);
    EXPECT_EQ(extent.highest, c.highest) << c.counter << " on " << c.whole_records;
    EXPECT_EQ(extent.note, c.note) << c.counter << " on " << c.whole_records;
    // The longest note here, with -32768 and 32767, has 67 characters.
    EXPECT_LE(extent.note.size(), 79u);
  }
}

}  // namespace
}  // namespace labels
