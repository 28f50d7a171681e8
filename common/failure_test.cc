/*
 * Pins down the line an operator sees when a program fails, the distinctness of the codes and the
 * mapping from errno. Expected lines are compared whole, so a changed separator, description or
 * code number shows up here. The cases build Failure values directly and need no file or device.
 */
#include "common/failure.h"

#include <cerrno>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(FailureTest, OneLineNamesProgramSubjectWhatAndCode) {
  EXPECT_EQ(FailureLine("labsort", Failure(FailureKind::kFileNotFound, "B:LAB.009")),
            "labsort: B:LAB.009: file not found (error 53)");
  // The colon that ends the subject must not be doubled, and the detail stands in brackets ahead
  // of the code.
  EXPECT_EQ(FailureLine("labprint", Failure(FailureKind::kPrinterFailure, "LPT1:", "broken pipe")),
            "labprint: LPT1: printer failure (broken pipe) (error 25)");
}

TEST(FailureTest, TypedBytesCannotReachTheTerminalRaw) {
  // An escape byte, a byte above ASCII and a backslash each take the escaping branch of Printable;
  // the plain characters [2J between them come through unchanged.
  Failure failure(FailureKind::kBadFileName, "B:LAB\x1b[2J\x9b\\.000");
  EXPECT_EQ(FailureLine("labnew", failure), "labnew: B:LAB\\x1B[2J\\x9B\\x5C.000: bad file name (error 64)");
}

TEST(FailureTest, CodesAreDistinct) {
  std::set<int> codes;
  for (FailureKind kind : {FailureKind::kPrinterFailure, FailureKind::kFileInUse, FailureKind::kDeviceIo,
                           FailureKind::kFileNotFound, FailureKind::kDiskFull, FailureKind::kInputPastEnd,
                           FailureKind::kBadRecordNumber, FailureKind::kBadFileName, FailureKind::kAccessDenied,
                           FailureKind::kDriveNotReady, FailureKind::kBadKeyFile, FailureKind::kBadLabelFileName,
                           FailureKind::kProgramNotFound, FailureKind::kTerminal, FailureKind::kImportRefused,
                           FailureKind::kListFaults, FailureKind::kInterrupted}) {
    // insert() reports false for a number already in the set, and the message then names the later
    // of the two clashing kinds. The list is written by hand, so a new kind is checked only once
    // it is added above.
    EXPECT_TRUE(codes.insert(CodeOf(kind)).second) << DescriptionOf(kind);
  }
}

TEST(FailureTest, ErrnoMapsOntoKinds) {
  struct Case {
    int error_number;
    FailureKind kind;
  };
  const Case cases[] = {
      {ENOENT, FailureKind::kFileNotFound},
      {ENOSPC, FailureKind::kDiskFull},        {EDQUOT, FailureKind::kDiskFull},
      {EFBIG, FailureKind::kDiskFull},
      {EACCES, FailureKind::kAccessDenied},    {EPERM, FailureKind::kAccessDenied},
      {EROFS, FailureKind::kAccessDenied},
      {ENAMETOOLONG, FailureKind::kBadFileName}, {EINVAL, FailureKind::kBadFileName},
      {EISDIR, FailureKind::kBadFileName},     {ENOTDIR, FailureKind::kBadFileName},
      {ELOOP, FailureKind::kBadFileName},      {ENXIO, FailureKind::kBadFileName},
      {EWOULDBLOCK, FailureKind::kFileInUse},
      {ENOMEDIUM, FailureKind::kDriveNotReady}, {ENODEV, FailureKind::kDriveNotReady},
      // A system call cut short by a signal is not the operator's interrupt: it is retried,
      // and one that never completes is a device that does not answer.
      {EINTR, FailureKind::kDeviceIo},
      {EIO, FailureKind::kDeviceIo},           {EBADF, FailureKind::kDeviceIo},
      {0, FailureKind::kDeviceIo},
  };
  // EXPECT_EQ does not stop the loop, so one mismatch does not hide those after it.
  for (const Case& c : cases) EXPECT_EQ(KindFromErrno(c.error_number), c.kind) << std::strerror(c.error_number);
}

}  // namespace
}  // namespace labels
