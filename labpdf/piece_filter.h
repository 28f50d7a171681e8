// Which labels of a labprint job become mailing pieces (sheets in the mailing style,
// envelopes, households): a label with no address line or no city line reaches nobody, so it
// is left out, named in a note on standard error, unless --include-incomplete keeps it. A
// label's lines after the name are its address lines and, last, its city line
// (address_block.h), so it needs two of them. The filter also counts the pieces that get no
// Intelligent Mail barcode for want of a US 5-digit zip.
//
// A job read in two passes (the first for its type size) names each label once: only the
// first pass names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/jobs/label_job_reader.h"

namespace labels {

bool HasAddressAndCityLines(const PrintedLabel& label);

class PieceFilter {
 public:
  explicit PieceFilter(bool include_incomplete) : include_incomplete_(include_incomplete) {}

  // Whether the label becomes a piece (an alignment label is no concern of this filter).
  bool Keep(const PrintedLabel& label);
  void EndFirstPass() { first_pass_ = false; }
  void CountNoBarcode() { ++without_barcode_; }

  // The lines for standard error: each label left out, then the counts; empty when none.
  std::string Notes() const;

 private:
  bool include_incomplete_;
  bool first_pass_ = true;
  std::vector<std::string> left_out_;
  int64_t without_barcode_ = 0;
};

}  // namespace labels
