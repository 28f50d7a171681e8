/*
 * Runs WriteAllTo on real descriptors that fail in known ways, with Writing turning each outcome
 * into one string to compare.
 */
#include "host/host_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace labels {
namespace {

// What writing to fd comes to: "written", "quietly" (the reader gone) or the failure line.
std::string Writing(int fd) {
  try {
    WriteAllTo(fd, "standard output", "text\n");
    return "written";
  } catch (const Failure& failure) {
    return ReaderGone(failure) ? "quietly" : FailureLine("labsort", failure);
  }
}

TEST(HostStreamsTest, AWriteThatFailsIsAFailureOfItsKind) {
  int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(Writing(full), "labsort: standard output: disk full (No space left on device) (error 61)");
  ::close(full);

  // Writing to a read-only descriptor gives EBADF, which is not a full disk and so becomes device
  // I/O.
  int read_only = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(read_only, 0);
  EXPECT_EQ(Writing(read_only), "labsort: standard output: device I/O error (Bad file descriptor) (error 57)");
  ::close(read_only);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The five bytes fit in the pipe's buffer, so the write returns though nothing reads them.
  EXPECT_EQ(Writing(ends[1]), "written");
  ::close(ends[0]);
  struct sigaction ignore {
  }, before{};
  // By default SIGPIPE would end the test program before write could return EPIPE.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  EXPECT_EQ(Writing(ends[1]), "quietly");
  ::sigaction(SIGPIPE, &before, nullptr);
  ::close(ends[1]);
}

}  // namespace
}  // namespace labels
