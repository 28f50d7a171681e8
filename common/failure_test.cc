#include "common/failure.h"

#include <cerrno>
#include <set>

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(FailureTest, OneLineNamesProgramSubjectWhatAndCode) {
  EXPECT_EQ(FailureLine("labsort", Failure(FailureKind::kFileNotFound, "B:LAB.009")),
            "labsort: B:LAB.009: file not found (error 53)");
  EXPECT_EQ(FailureLine("labprint", Failure(FailureKind::kPrinterFailure, "LPT1:", "broken pipe")),
            "labprint: LPT1: printer failure (broken pipe) (error 25)");
}

TEST(FailureTest, TypedBytesCannotReachTheTerminalRaw) {
  Failure failure(FailureKind::kBadFileName, "B:LAB\x1b[2J\x9b\\.000");
  EXPECT_EQ(FailureLine("labnew", failure), "labnew: B:LAB\\x1B[2J\\x9B\\x5C.000: bad file name (error 64)");
}

TEST(FailureTest, CodesAreDistinctAndErrnoMapsOntoKinds) {
  std::set<int> codes;
  for (FailureKind kind : {FailureKind::kPrinterFailure, FailureKind::kFileInUse, FailureKind::kDeviceIo,
                           FailureKind::kFileNotFound, FailureKind::kDiskFull, FailureKind::kInputPastEnd,
                           FailureKind::kBadRecordNumber, FailureKind::kBadFileName, FailureKind::kAccessDenied,
                           FailureKind::kDriveNotReady, FailureKind::kBadKeyFile, FailureKind::kBadLabelFileName,
                           FailureKind::kProgramNotFound, FailureKind::kTerminal, FailureKind::kImportRefused,
                           FailureKind::kListFaults, FailureKind::kInterrupted}) {
    EXPECT_TRUE(codes.insert(CodeOf(kind)).second) << DescriptionOf(kind);
  }
  EXPECT_EQ(KindFromErrno(ENOENT), FailureKind::kFileNotFound);
  EXPECT_EQ(KindFromErrno(ENOSPC), FailureKind::kDiskFull);
  EXPECT_EQ(KindFromErrno(EROFS), FailureKind::kAccessDenied);
  EXPECT_EQ(KindFromErrno(EIO), FailureKind::kDeviceIo);
}

}  // namespace
}  // namespace labels
