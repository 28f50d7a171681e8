#include "common/buffered_printer.h"

#include "common/failure.h"

namespace labels {

void BufferedPrinter::Send(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() >= kPieceSize) Flush();
}

void BufferedPrinter::Flush() {
  // Taken out first, so that a device failure leaves nothing to be sent twice.
  std::string piece = std::move(pending_);
  pending_.clear();
  if (!piece.empty()) device_.Print(piece);
}

void BufferedPrinter::FlushAfterFailure() {
  try {
    Flush();
  } catch (const Failure&) {
  }
}

void BufferedPrinter::PrintAll(const std::function<void()>& print) {
  try {
    print();
  } catch (const Failure&) {
    FlushAfterFailure();
    throw;
  }
  Flush();
}

}  // namespace labels
