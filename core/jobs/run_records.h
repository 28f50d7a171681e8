// The records of a print run, fetched a window of positions at a time. The records of a
// window are read in record order (in zip order its positions name records all over the
// file), so a run over a whole list costs a few passes over the file and holds at most
// kWindow records, whatever the list's length.
#pragma once

#include <cstdint>
#include <vector>

#include "core/files/label_file_reader.h"
#include "core/files/label_record.h"
#include "core/jobs/print_loop.h"

namespace labels {

// The record number at a position of the run.
int64_t RecordNumberAt(const PrintRun& run, int64_t position);

// Throws "input past end of file", naming the lowest missing record, when the label file
// lacks a record the positions after run.current up to run.last name; the other records it
// lacks do not matter to the run.
void ExpectRunRecords(const PrintRun& run, LabelFileReader& file);

class RunRecords {
 public:
  // 2.8 MB of records: a whole list of 32766 records in zip order is two passes.
  static constexpr int64_t kWindow = 16384;

  explicit RunRecords(const PrintRun& run) : run_(run) {}

  // The record at a position; positions are asked for in increasing order, up to run.last.
  const LabelRecord& At(int64_t position);

 private:
  void LoadWindow(int64_t first_position);
  LabelRecord Fetch(int64_t record_number);

  const PrintRun& run_;
  std::vector<LabelRecord> window_;  // the record at position first_ + i
  int64_t first_ = 0;
};

}  // namespace labels
