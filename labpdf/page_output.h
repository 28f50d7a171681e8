// Where labpdf's pages go: a PDF (to a sink, a file or standard output) with
// one page after another, or one PNG image per page. Each page is drawn on a cairo context in
// points (1/72 in) from the top left corner, and written out when it ends, so a job of any
// length keeps only its current page in memory. Write failures throw Failure naming the file.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "labpdf/job_files.h"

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
// PNG images at dots_per_inch: page N of "NAME.png" goes to "NAME-N.png".
std::unique_ptr<PageOutput> MakePngOutput(std::string path, double dots_per_inch);

}  // namespace labels
