// The real streams: file descriptors 1 and 2 through write(2). A full device (ENOSPC, EDQUOT,
// EFBIG) is disk full, any other write error device I/O; EPIPE, standard output's reader
// gone, is the quiet kReaderGone (when SIGPIPE is ignored and has not ended the program).
#pragma once

#include <string>
#include <string_view>

#include "core/ports/streams.h"

namespace labels {

// Writes all of bytes to fd, or throws the Failure of the write that failed, naming subject.
void WriteAllTo(int fd, const std::string& subject, std::string_view bytes);

class HostStreams : public Streams {
 public:
  void Print(std::string_view text) override;
  void Complain(std::string_view text) override;
};

}  // namespace labels
