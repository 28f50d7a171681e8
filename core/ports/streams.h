// The streams port: a command-line program's standard output and standard error. The real
// side is HostStreams (host/host_streams.h); tests keep both in memory (testing::FakeStreams).
#pragma once

#include <string_view>

#include "core/ports/failure.h"

namespace labels {

class Streams {
 public:
  virtual ~Streams() = default;
  // Writes all of text to standard output. Fails with kDiskFull for a full device and
  // kDeviceIo for any other write error; a reader that has gone away (a broken pipe) is
  // kDeviceIo with the detail kReaderGone.
  virtual void Print(std::string_view text) = 0;
  // Writes to standard error; never fails, as nothing is left to tell a failure to.
  virtual void Complain(std::string_view text) = 0;
};

inline constexpr const char* kReaderGone = "the reader has gone";

// Whether a failure is standard output's reader gone: the program ends non-zero, and says
// nothing, as no one reads it.
inline bool ReaderGone(const Failure& failure) {
  return failure.kind() == FailureKind::kDeviceIo && failure.detail() == kReaderGone;
}

// A failure that ends a command-line program, told on standard error (unless the reader has
// gone); its code is the exit status.
inline int ReportFailure(Streams& streams, const std::string& program, const Failure& failure) {
  if (!ReaderGone(failure)) streams.Complain(FailureLine(program, failure) + "\n");
  return failure.code();
}

}  // namespace labels
