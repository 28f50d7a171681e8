// The printer port: the byte stream of "LPT1:" with a settable line width. Abstract so tests
// can keep the bytes (FakePrinter in testing/). The real implementations are
// SpoolPrinter (a new file per job in a folder), FilePrinter (appends to one file) and
// PipePrinter (pipes each job into a command).
#pragma once

#include <string>
#include <string_view>

namespace labels {

class Printer {
 public:
  static constexpr int kNoLineBreak = 255;

  virtual ~Printer() = default;

  // Below 255 the device starts a new line by itself after that many characters.
  void SetWidth(int columns) { width_ = columns; }
  int width() const { return width_; }
  // Sends bytes as they are, breaking lines at the width. A line end is CR LF.
  void Print(std::string_view bytes);
  void PrintLine(std::string_view text) {
    Print(text);
    Print("\r\n");
  }
  // Ends the print job: what was printed is handed over (file closed, command waited for).
  virtual void EndJob() {}
  // Starts a job that holds only a test print, which shows where continuous stock sits in
  // the printer (labprint's alignment rows, labreport's test line); it ends at the next
  // EndJob. A printer that goes to paper through a PDF has no stock to line up: it drops such
  // a job, which makes no page and is not sent, so no sheet is wasted on it.
  virtual void StartTestJob() {}
  // Ends a job that did not come to its end (the program failed or was stopped in it). A
  // printer that hands jobs over whole (a spool folder, PDF files) drops it; one that takes
  // the bytes as they come (a device, a file, a command) has had them and ends it as EndJob.
  virtual void AbandonJob() { EndJob(); }

 protected:
  // Takes bytes for the device; throws Failure (printer failure) when it cannot.
  virtual void Send(std::string_view bytes) = 0;

 private:
  int width_ = 80;
  int column_ = 0;
};

}  // namespace labels
