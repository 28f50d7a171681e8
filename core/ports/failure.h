// The one error idiom of the suite: a platform operation that fails throws Failure.
// labentry catches it in its error report; the other programs let it reach main().
#pragma once

#include <stdexcept>
#include <string>

namespace labels {

// Every kind of failure has a fixed, distinct positive code. The codes are shown to the
// operator ("ERROR STATUS  53 ") and used as the exit status of a failed program, so they
// never change once given out. The README lists them.
enum class FailureKind {
  kPrinterFailure = 25,  // the printer (spool folder, file or pipe) cannot take bytes
  kFileInUse = 55,       // another program holds the label file
  kDeviceIo = 57,        // a read or write the device could not carry out
  kFileNotFound = 53,
  kDiskFull = 61,
  kInputPastEnd = 62,     // a record or number asked for lies beyond the end of the file
  kBadRecordNumber = 63,  // a record number below 1, or a write that would leave a gap
  kBadFileName = 64,
  kAccessDenied = 70,      // write protected or access denied
  kDriveNotReady = 71,     // the drive letter maps to no usable folder
  kBadKeyFile = 80,        // SRTLAB.KEY does not fit the label file
  kBadLabelFileName = 81,  // too short to name its counter file
  kProgramNotFound = 82,   // the launcher found no program of that name
  kTerminal = 83,          // the terminal cannot be used
  kImportRefused = 84,     // lablist import: lines that cannot be stored (each one listed)
  kListFaults = 85,        // lablist check: the list has faults (each one listed)
  kJobNotOfList = 86,      // labpdf --households: the job's labels are not the list's records
  kInterrupted = 90,       // HUP, TERM or INT
};

int CodeOf(FailureKind kind);
// A short lower-case description, e.g. "file not found".
const char* DescriptionOf(FailureKind kind);

class Failure : public std::runtime_error {
 public:
  // subject names the file or device ("B:LAB.000", "LPT1:"); detail may add a reason.
  Failure(FailureKind kind, std::string subject, std::string detail = "");

  FailureKind kind() const { return kind_; }
  int code() const { return CodeOf(kind_); }
  const std::string& subject() const { return subject_; }
  const std::string& detail() const { return detail_; }

 private:
  FailureKind kind_;
  std::string subject_;
  std::string detail_;
};

// The one line a program prints on standard error when a failure ends it:
// "labsort: B:LAB.009: file not found (error 53)". Bytes of the subject and detail outside
// printable ASCII, and the backslash itself, are written as \xNN.
std::string FailureLine(const std::string& program, const Failure& failure);

// Maps an errno value of a host file operation onto a failure kind.
FailureKind KindFromErrno(int error_number);

}  // namespace labels
