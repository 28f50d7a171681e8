#include "core/ports/buffered_printer.h"

#include "core/ports/failure.h"

namespace labels {

void BufferedPrinter::Send(std::string_view bytes) {
  if (pending_.capacity() < kPieceSize) pending_.reserve(2 * kPieceSize);
  pending_ += bytes;
  if (pending_.size() >= kPieceSize) Flush();
}

void BufferedPrinter::Flush() {
  // Taken out first, so that a device failure leaves nothing to be sent twice; the two
  // buffers take turns, so no piece costs an allocation.
  piece_.swap(pending_);
  pending_.clear();
  if (!piece_.empty()) device_.Print(piece_);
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
