#include "labentry/next_record_number.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(ReconcileNextRecordTest, FollowsTheFilesWholeRecords) {
  struct Case {
    int16_t counter;
    int64_t whole_records;
    int number;
    bool corrected;
  };
  const Case cases[] = {
      {0, 0, 1, false},                                // a new list: no counter yet
      {1, 0, 1, false}, {5, 4, 5, false},              // counter and file agree
      {10, 4, 5, true},                                // counter beyond the file: no gap at the next Add
      {2, 4, 5, true},                                 // records beyond the counter: none is overwritten
      {0, 3, 4, true},                                 // a counter file of one byte reads as 0
      {-1, 0, 1, true},                                // bytes FF FF
      {-1, 3, 4, true}, {32767, 40000, 32767, false},  // the counter cannot count further
  };
  for (const Case& c : cases) {
    NextRecord next = ReconcileNextRecord(c.counter, c.whole_records);
    EXPECT_EQ(next.number, c.number) << c.counter << " " << c.whole_records;
    EXPECT_EQ(next.corrected, c.corrected) << c.counter << " " << c.whole_records;
  }
}

}  // namespace
}  // namespace labels
