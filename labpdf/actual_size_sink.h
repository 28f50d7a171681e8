// A PDF sink that asks viewers to print at actual size: when the PDF is whole, an incremental
// update is appended that replaces the document catalog with the same catalog plus
//   /ViewerPreferences << /PrintScaling /None >>
// (cairo cannot write it, and a PDF viewer that fits pages to the paper moves every label).
//
// The update, after cairo's "%%EOF" (offsets are the file's byte offsets):
//   R 0 obj
//   << ...the catalog's entries... /ViewerPreferences << /PrintScaling /None >> >>
//   endobj
//   xref
//   R 1
//   OOOOOOOOOO 00000 n        (the offset of "R 0 obj": 10 digits, 20 bytes with its end)
//   trailer
//   << /Size S /Root R 0 R /Info I 0 R /Prev P >>   (P: the first file's startxref)
//   startxref
//   X                         (the offset of this "xref")
//   %%EOF
//
// The catalog is caught as it passes ("/Type /Catalog" and the object around it) and the
// trailer read from the last bytes, so only a few kilobytes are kept whatever the PDF's
// length. A PDF that does not end as cairo ends it is committed as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "labpdf/job_files.h"

namespace labels {

class ActualSizeSink : public PdfSink {
 public:
  explicit ActualSizeSink(PdfSink& sink) : sink_(sink) {}

  void Write(std::string_view bytes) override;
  // Appends the update, then commits the sink.
  void Commit() override;

  // The update for a PDF of size bytes whose catalog object is catalog ("R 0 obj ... endobj")
  // and whose last bytes are tail; empty when they cannot be read.
  static std::string Update(std::string_view catalog, std::string_view tail, uint64_t size);

 private:
  static constexpr size_t kTail = 4096;

  PdfSink& sink_;
  uint64_t written_ = 0;
  std::string tail_;     // the last bytes written, at most kTail
  std::string catalog_;  // the catalog object as far as it has passed
  bool catching_ = false, caught_ = false;
};

}  // namespace labels
