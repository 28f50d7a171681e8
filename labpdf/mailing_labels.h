// The labels of a labprint job on sheets as mailing labels: each label's address block
// (labpdf/address_block.h) in DejaVu Sans, left-aligned lines indented a little inside the
// cell's markup margin (less when a line needs the room), the block centred in the cell's
// height, every glyph inside the markup margin. Alignment labels are left out.
//
// One type size for the job: the largest up to 12 pt at which every label's block fits its
// cell (found by a first pass over the job, JobTypeSize), but never below 9 pt. A label that
// does not fit at that size has its too-long lines wrapped at a blank; only if it then still
// does not fit is that one label set smaller, as large as it fits (wrapped again at that size).
// With a tag, the label's definition and record number stand small in the cell's top-right
// corner, above the room of the block. A sheet is written out as soon as it is full.
#pragma once

#include <string>
#include <vector>

#include "core/jobs/label_job_reader.h"
#include "labpdf/address_block.h"
#include "labpdf/intelligent_mail.h"
#include "labpdf/page_output.h"
#include "labpdf/sheet_template.h"
#include "labpdf/text_font.h"

namespace labels {

struct MailingStyle {
  bool tag = false;      // the tag in the top-right corner
  bool outline = false;  // each cell's outline drawn (the alignment test for sheets)
  bool barcode = false;  // room for an Intelligent Mail barcode under each block
};

class MailingLabels {
 public:
  static constexpr double kLargestText = 12;  // points
  static constexpr double kSmallestJobText = 9;
  static constexpr double kLineSpacing = 1.2;  // times the text size, baseline to baseline
  static constexpr double kTagSize = 6;

  // The job's type size: fed every label of the job, it gives the largest size up to 12 pt
  // at which all their blocks fit, never below 9 pt.
  class JobTypeSize {
   public:
    JobTypeSize(const SheetTemplate& sheet, MailingStyle style, TextFont& font);
    void Add(const PrintedLabel& label);
    void Add(const AddressBlock& block);
    double size() const;

   private:
    const SheetTemplate& sheet_;
    MailingStyle style_;
    TextFont& font_;
    double largest_fitting_ = kLargestText;
  };

  MailingLabels(const SheetTemplate& sheet, CellSequence cells, double size, MailingStyle style, TextFont& font,
                PageOutput& output);

  void Add(const PrintedLabel& label) { Add(label, AddressBlockOf(label), nullptr); }
  // A label's piece as given (a household's block), with the barcode under its block when the
  // style has room for one.
  void Add(const PrintedLabel& label, const AddressBlock& block, const ImbSymbol* barcode);
  void Finish();
  int labels() const { return labels_; }

 private:
  void EndSheet();

  const SheetTemplate& sheet_;
  std::vector<CellRect> cells_;
  CellSequence sequence_;
  double size_;
  MailingStyle style_;
  TextFont& font_;
  PageOutput& output_;
  cairo_t* page_ = nullptr;
  int labels_ = 0;
};

// The room for a block in a cell: inside the markup margin, below the tag when there is one,
// above the barcode when there is one.
CellRect BlockRoom(const CellRect& cell, const SheetTemplate& sheet, const MailingStyle& style);

// The lines of a block set at size in room: each wrapped at blanks where it is wider than
// room; empty when they still do not fit (a word too wide, or too many lines for the height).
std::vector<std::string> FitBlock(const std::vector<std::string>& lines, double size, const CellRect& room,
                                  TextFont& font);

}  // namespace labels
