// A printer that gathers what is printed and hands it to the device in large pieces, so a
// print of thousands of lines costs a few writes instead of two per line. The bytes reach
// the device unchanged and in order; Flush hands over what is pending.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/ports/printer.h"

namespace labels {

class BufferedPrinter : public Printer {
 public:
  static constexpr size_t kPieceSize = 64 * 1024;

  // Breaks no lines itself: the device applies its own width.
  explicit BufferedPrinter(Printer& device) : device_(device) { SetWidth(kNoLineBreak); }

  void Flush();
  // Runs print, then hands over what it printed. When a Failure stops it, what was printed
  // before still reaches the paper and the failure goes on.
  void PrintAll(const std::function<void()>& print);

 protected:
  void Send(std::string_view bytes) override;

 private:
  // Hands over what is pending after another failure has stopped the run; a failure of the
  // device now is dropped, the first one is what the operator is told.
  void FlushAfterFailure();

  Printer& device_;
  std::string pending_;
  std::string piece_;  // the piece being handed over
};

}  // namespace labels
