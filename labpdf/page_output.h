// Where labpdf's pages go: a PDF (to a sink, a file or standard output) with
// one page after another, or one PNG image per page. Each page is drawn on a cairo context in
// points (1/72 in) from the top left corner, and written out when it ends, so a job of any
// length keeps only its current page in memory. Write failures throw Failure naming the file.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "labpdf/calibration.h"
#include "labpdf/job_files.h"
#include "labpdf/number_ranges.h"

namespace labels {

class PageOutput {
 public:
  virtual ~PageOutput() = default;
  // A white page of the size given in points.
  virtual cairo_t* BeginPage(double width, double height) = 0;
  virtual void EndPage() = 0;
  // Writes what is left; the output is whole only after this.
  virtual void Finish() = 0;
  int pages() const { return pages_; }

 protected:
  int pages_ = 0;
};

// A PDF written to sink, which must outlive it; subject names it in failures of cairo's own.
std::unique_ptr<PageOutput> MakePdfOutput(PdfSink& sink, std::string subject);
// PNG images at dots_per_inch: page N of "NAME.png" goes to "NAME-N.png", each a whole output
// of files (which must outlive it). Finish removes the pages after the last one that an
// earlier, longer run left, so the run's pages are all there are.
std::unique_ptr<PageOutput> MakePngOutput(JobFiles& files, std::string path, double dots_per_inch);

// The pages of output as a printer's calibration corrects them (calibration.h): every page
// drawn through it is moved and scaled as a whole. This is the one place the correction is
// made, so it holds for sheets, documents and forms alike.
std::unique_ptr<PageOutput> MakeCalibratedOutput(PageOutput& output, const Calibration& calibration);

// Only the pages of the document whose numbers are in ranges go to output; the others are
// laid out and dropped. pages() counts the document's pages, written or not.
std::unique_ptr<PageOutput> MakeSelectedPages(PageOutput& output, std::vector<NumberRange> ranges);

}  // namespace labels
