/*
 * Puts pages out through one sequence: BeginPage gives a cairo context to draw on, EndPage
 * completes that page, and Finish comes once after the last. Two outputs do the writing, one
 * streaming a single PDF into a sink, the other making an image file per page. Two more wrap
 * another output, to correct positions or to pass on chosen pages only, and hold it by reference,
 * so it must outlive them. Errors met inside cairo's callbacks are stored and thrown once cairo
 * has returned.
 */
#include "labpdf/page_output.h"

#include <cairo-pdf.h>

#include <cerrno>
#include <cmath>
#include <optional>

#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr size_t kWriteSize = 1 << 16;

[[noreturn]] void FailWriting(const std::string& subject, int error_number) {
  throw Failure(error_number ? KindFromErrno(error_number) : FailureKind::kDeviceIo, subject, "cannot write");
}

class PdfOutput : public PageOutput {
 public:
  // The size given here is a placeholder, since BeginPage sets the real one before a page is
  // drawn.
  PdfOutput(PdfSink& sink, std::string subject) : sink_(sink), subject_(std::move(subject)) {
    surface_ = cairo_pdf_surface_create_for_stream(&PdfOutput::Write, this, 612, 792);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "labpdf (label suite)");
    cr_ = cairo_create(surface_);
  }
  // If Finish was not reached, destroying the surface makes cairo finish it now and call Write, so
  // the sink must still exist.
  ~PdfOutput() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  cairo_t* BeginPage(double width, double height) override {
    cairo_pdf_surface_set_size(surface_, width, height);
    return cr_;
  }
  void EndPage() override {
    cairo_show_page(cr_);
    ++pages_;
    Check();
  }
  void Finish() override {
    // Finishing makes cairo hand over the end of the PDF, which may leave less than kWriteSize in
    // the buffer; the Flush below sends that rest, and the second Check reports its failure.
    // Committing the sink is left to the caller.
    cairo_surface_finish(surface_);
    Check();
    Flush();
    Check();
  }

 private:
  // cairo hands over the PDF in small pieces; they go out in large writes.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfOutput*>(closure);
    self->buffer_.append(reinterpret_cast<const char*>(data), length);
    return self->buffer_.size() < kWriteSize || self->Flush() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  }
  // Called from within cairo, so a failure is kept for Check to throw.
  bool Flush() {
    // After a first failure nothing more is written, but the buffer is still emptied, so it does
    // not grow and the first cause is kept.
    if (!failure_ && !buffer_.empty()) {
      try {
        sink_.Write(buffer_);
      } catch (const Failure& failure) {
        failure_ = failure;
      }
    }
    buffer_.clear();
    return !failure_;
  }
  void Check() {
    // The stored failure goes first because it tells the cause, where cairo's status only says
    // that a write failed.
    if (failure_) throw *failure_;
    if (cairo_surface_status(surface_) == CAIRO_STATUS_WRITE_ERROR) FailWriting(subject_, 0);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      throw Failure(FailureKind::kDeviceIo, subject_, cairo_status_to_string(cairo_surface_status(surface_)));
    }
  }

  PdfSink& sink_;
  std::string subject_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::optional<Failure> failure_;
  std::string buffer_;
};

class PngOutput : public PageOutput {
 public:
  PngOutput(JobFiles& files, std::string path, double dots_per_inch) : files_(files), dots_per_inch_(dots_per_inch) {
    // The last four characters are split off as the extension, so "labels.png" gives
    // "labels-1.png", "labels-2.png" and so on.
    size_t dot = path.size() >= 4 ? path.size() - 4 : path.size();
    stem_ = path.substr(0, dot);
    extension_ = path.substr(dot);
  }
  ~PngOutput() override { Drop(); }

  cairo_t* BeginPage(double width, double height) override {
    Drop();
    // Sizes come in points, 72 to the inch: at 300 dots per inch a width of 612 becomes 2550
    // pixels, and the context is scaled so that callers still draw in points.
    double scale = dots_per_inch_ / 72;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width * scale)),
                                          static_cast<int>(std::lround(height * scale)));
    cr_ = cairo_create(surface_);
    // A new image surface is all zeros, which is black in RGB24, so the page is painted white
    // first.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_scale(cr_, scale, scale);
    return cr_;
  }
  void EndPage() override {
    std::string path = PagePath(++pages_);
    std::unique_ptr<PdfSink> sink = files_.CreateOutput(path);
    failure_.reset();
    // The sink lives only for this call, so sink_ is set just around the cairo call that uses it.
    // Commit comes after both error checks, so a page that failed is not committed.
    sink_ = sink.get();
    cairo_status_t status = cairo_surface_write_to_png_stream(surface_, &PngOutput::Write, this);
    sink_ = nullptr;
    if (failure_) throw *failure_;
    if (status != CAIRO_STATUS_SUCCESS) throw Failure(FailureKind::kDeviceIo, path, cairo_status_to_string(status));
    sink->Commit();
    Drop();
  }
  void Finish() override {
    // Clears pages left by a longer earlier run: after three pages it tries page 4, then 5, and
    // stops at the first one RemoveOutput does not report as removed.
    for (int page = pages_ + 1; files_.RemoveOutput(PagePath(page)); ++page) {
    }
  }

 private:
  std::string PagePath(int page) const { return stem_ + "-" + std::to_string(page) + extension_; }

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PngOutput*>(closure);
    // The exception must not pass through cairo's C code, so EndPage throws it later.
    try {
      self->sink_->Write(std::string_view(reinterpret_cast<const char*>(data), length));
    } catch (const Failure& failure) {
      self->failure_ = failure;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  void Drop() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
  }

  JobFiles& files_;
  double dots_per_inch_;
  std::string stem_, extension_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PdfSink* sink_ = nullptr;
  std::optional<Failure> failure_;
};

class CalibratedOutput : public PageOutput {
 public:
  CalibratedOutput(PageOutput& output, const Calibration& calibration) : output_(output), calibration_(calibration) {}
  cairo_t* BeginPage(double width, double height) override {
    cr_ = output_.BeginPage(width, height);
    // The context may be the same for every page: the correction is undone at each page's end.
    cairo_save(cr_);
    // Translating before scaling keeps the offset itself unscaled: with offset 3 and scale 1.01, x
    // = 100 lands at 104.
    cairo_translate(cr_, calibration_.offset_x, calibration_.offset_y);
    cairo_scale(cr_, calibration_.scale_x, calibration_.scale_y);
    return cr_;
  }
  void EndPage() override {
    // Restored before the inner EndPage, which may destroy the context, as PngOutput does.
    cairo_restore(cr_);
    output_.EndPage();
    ++pages_;
  }
  void Finish() override { output_.Finish(); }

 private:
  PageOutput& output_;
  Calibration calibration_;
  cairo_t* cr_ = nullptr;
};

// Pages left out never reach the inner output, which therefore numbers without gaps: ranges "2-3"
// over PngOutput give files -1 and -2.
class SelectedPages : public PageOutput {
 public:
  SelectedPages(PageOutput& output, std::vector<NumberRange> ranges) : output_(output), ranges_(std::move(ranges)) {}
  ~SelectedPages() override { DropScratch(); }

  cairo_t* BeginPage(double width, double height) override {
    // pages_ counts pages already ended, left out or not, so the page now starting is one more.
    // EndPage relies on the choice kept here.
    writing_ = InRanges(ranges_, pages_ + 1);
    if (writing_) return output_.BeginPage(width, height);
    // A page left out is drawn where nothing is kept: a surface of one pixel, clipped away.
    DropScratch();
    scratch_surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    scratch_ = cairo_create(scratch_surface_);
    cairo_rectangle(scratch_, 0, 0, 0, 0);
    cairo_clip(scratch_);
    return scratch_;
  }
  void EndPage() override {
    if (writing_) output_.EndPage();
    DropScratch();
    ++pages_;
  }
  void Finish() override { output_.Finish(); }

 private:
  void DropScratch() {
    if (scratch_) cairo_destroy(scratch_);
    if (scratch_surface_) cairo_surface_destroy(scratch_surface_);
    scratch_ = nullptr;
    scratch_surface_ = nullptr;
  }

  PageOutput& output_;
  std::vector<NumberRange> ranges_;
  bool writing_ = false;
  cairo_surface_t* scratch_surface_ = nullptr;
  cairo_t* scratch_ = nullptr;
};

}  // namespace

std::unique_ptr<PageOutput> MakeCalibratedOutput(PageOutput& output, const Calibration& calibration) {
  return std::make_unique<CalibratedOutput>(output, calibration);
}

std::unique_ptr<PageOutput> MakeSelectedPages(PageOutput& output, std::vector<NumberRange> ranges) {
  return std::make_unique<SelectedPages>(output, std::move(ranges));
}

std::unique_ptr<PageOutput> MakePdfOutput(PdfSink& sink, std::string subject) {
  return std::make_unique<PdfOutput>(sink, std::move(subject));
}

std::unique_ptr<PageOutput> MakePngOutput(JobFiles& files, std::string path, double dots_per_inch) {
  return std::make_unique<PngOutput>(files, std::move(path), dots_per_inch);
}

}  // namespace labels
