/*
 * Pins what operators and scripts see of a failure: the line printed on standard error, the code
 * and text of each kind, and the kind chosen for a host errno. Expected values are written out as
 * literals, so a change in failure.cc or in the enum shows up here instead of being followed
 * silently. The tests share no state and touch no device.
 */
#include "core/ports/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace labels {
namespace {

TEST(FailureTest, OneLineNamesProgramSubjectWhatAndCode) {
  EXPECT_EQ(FailureLine("labsort", Failure(FailureKind::kFileNotFound, "B:LAB.009")),
            "labsort: B:LAB.009: file not found (error 53)");
  // The subject already ends in a colon, so FailureLine adds only a space after it, and the detail
  // goes in parentheses before the code.
  EXPECT_EQ(FailureLine("labprint", Failure(FailureKind::kPrinterFailure, "LPT1:", "broken pipe")),
            "labprint: LPT1: printer failure (broken pipe) (error 25)");
}

TEST(FailureTest, TypedBytesCannotReachTheTerminalRaw) {
  // The subject holds ESC, the byte 0x9B and one backslash. The backslash is escaped too, as \x5C,
  // so a typed "\x1B" cannot be mistaken for an escaped byte.
  Failure failure(FailureKind::kBadFileName, "B:LAB\x1b[2J\x9b\\.000");
  EXPECT_EQ(FailureLine("labnew", failure), "labnew: B:LAB\\x1B[2J\\x9B\\x5C.000: bad file name (error 64)");
}

// The codes and texts operators and scripts see: pinned here as written, not computed.
TEST(FailureTest, EveryKindHasItsCodeAndText) {
  struct Case {
    FailureKind kind;
    int code;
    const char* text;
  };
  // Nothing ties this table to the enum: a new kind goes untested until it gets a row here.
  const Case cases[] = {
      {FailureKind::kPrinterFailure, 25, "printer failure"},
      {FailureKind::kFileNotFound, 53, "file not found"},
      {FailureKind::kFileInUse, 55, "label file in use"},
      {FailureKind::kDeviceIo, 57, "device I/O error"},
      {FailureKind::kDiskFull, 61, "disk full"},
      {FailureKind::kInputPastEnd, 62, "input past end of file"},
      {FailureKind::kBadRecordNumber, 63, "bad record number"},
      {FailureKind::kBadFileName, 64, "bad file name"},
      {FailureKind::kAccessDenied, 70, "write protected or access denied"},
      {FailureKind::kDriveNotReady, 71, "drive not ready"},
      {FailureKind::kBadKeyFile, 80, "sorted key file does not fit the label file"},
      {FailureKind::kBadLabelFileName, 81, "label file name too short to name its counter file"},
      {FailureKind::kProgramNotFound, 82, "program not found"},
      {FailureKind::kTerminal, 83, "terminal cannot be used"},
      {FailureKind::kImportRefused, 84, "import refused"},
      {FailureKind::kListFaults, 85, "list has faults"},
      {FailureKind::kJobNotOfList, 86, "the print job does not fit the list"},
      {FailureKind::kInterrupted, 90, "interrupted"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf(c.kind), c.code) << c.text;
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(DescriptionOf(c.kind), c.text) << c.code;
  }
}

TEST(FailureTest, ErrnoMapsOntoKinds) {
  struct Case {
    int error_number;
    FailureKind kind;
  };
  // Rows expecting kDeviceIo have no entry in kErrnoKinds and test the fallback after its loop.
  // Even 0 lands there, so KindFromErrno cannot tell success from failure.
  const Case cases[] = {
      {ENOENT, FailureKind::kFileNotFound},
      {ENOSPC, FailureKind::kDiskFull},
      {EDQUOT, FailureKind::kDiskFull},
      {EFBIG, FailureKind::kDiskFull},
      {EACCES, FailureKind::kAccessDenied},
      {EPERM, FailureKind::kAccessDenied},
      {EROFS, FailureKind::kAccessDenied},
      {ENAMETOOLONG, FailureKind::kBadFileName},
      {EISDIR, FailureKind::kBadFileName},
      {ENOTDIR, FailureKind::kBadFileName},
      {ELOOP, FailureKind::kBadFileName},
      {ENXIO, FailureKind::kDriveNotReady},
      // A device that cannot take the bytes now or in this form: not "in use", not a name.
      {EWOULDBLOCK, FailureKind::kDeviceIo},
      {EINVAL, FailureKind::kDeviceIo},
      {ENOMEDIUM, FailureKind::kDriveNotReady},
      {ENODEV, FailureKind::kDriveNotReady},
      // A system call cut short by a signal is not the operator's interrupt: it is retried,
      // and one that never completes is a device that does not answer.
      {EINTR, FailureKind::kDeviceIo},
      {EIO, FailureKind::kDeviceIo},
      {EBADF, FailureKind::kDeviceIo},
      {0, FailureKind::kDeviceIo},
  };
  for (const Case& c : cases) EXPECT_EQ(KindFromErrno(c.error_number), c.kind) << std::strerror(c.error_number);
}

}  // namespace
}  // namespace labels
