/*
 * Turns a failure into what a program reports: one printable line and a number. A Failure carries
 * its kind, the subject it struck and an optional detail; FailureLine joins these with the kind's
 * description and code, escaping subject and detail on the way. KindFromErrno is the way in for
 * failed system calls, giving the kind that a caller then wraps in a Failure.
 */
#include "common/failure.h"

#include <cerrno>
#include <cstdio>

namespace labels {
namespace {

// The line goes to a terminal: a byte of a typed name that is not plain ASCII is written as
// \xNN, so that it can neither act as a terminal command nor garble the line.
std::string Printable(const std::string& text) {
  std::string printable;
  for (unsigned char c : text) {
    // The backslash is escaped too, as \x5C, so a typed backslash cannot pass for the start of an
    // escape made here. The loop variable must stay unsigned: as a signed char, byte 9B would be
    // negative and print as FFFFFF9B.
    if (c >= 32 && c < 127 && c != '\\') {
      printable += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      printable += escape;
    }
  }
  return printable;
}

}  // namespace

int CodeOf(FailureKind kind) { return static_cast<int>(kind); }

const char* DescriptionOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::kPrinterFailure: return "printer failure";
    case FailureKind::kFileInUse: return "label file in use";
    case FailureKind::kDeviceIo: return "device I/O error";
    case FailureKind::kFileNotFound: return "file not found";
    case FailureKind::kDiskFull: return "disk full";
    case FailureKind::kInputPastEnd: return "input past end of file";
    case FailureKind::kBadRecordNumber: return "bad record number";
    case FailureKind::kBadFileName: return "bad file name";
    case FailureKind::kAccessDenied: return "write protected or access denied";
    case FailureKind::kDriveNotReady: return "drive not ready";
    case FailureKind::kBadKeyFile: return "sorted key file does not fit the label file";
    case FailureKind::kBadLabelFileName: return "label file name too short to name its counter file";
    case FailureKind::kProgramNotFound: return "program not found";
    case FailureKind::kTerminal: return "terminal cannot be used";
    case FailureKind::kImportRefused: return "import refused";
    case FailureKind::kListFaults: return "list has faults";
    case FailureKind::kInterrupted: return "interrupted";
  }
  return "unknown failure";
}

// what() keeps subject and detail unescaped; the escaping is done in FailureLine. The base class
// is initialized before the members, so both strings are read for the message before they are
// moved from.
Failure::Failure(FailureKind kind, std::string subject, std::string detail)
    : std::runtime_error(subject + ": " + DescriptionOf(kind) + (detail.empty() ? "" : ": " + detail)),
      kind_(kind),
      subject_(std::move(subject)),
      detail_(std::move(detail)) {}

std::string FailureLine(const std::string& program, const Failure& failure) {
  std::string line = program + ": ";
  // A device name such as "LPT1:" brings its own colon.
  const std::string subject = Printable(failure.subject());
  // An empty subject is left out together with its colon, and back() is never called on an empty
  // string, which would be undefined.
  if (!subject.empty()) line += subject + (subject.back() == ':' ? " " : ": ");
  line += DescriptionOf(failure.kind());
  if (!failure.detail().empty()) line += " (" + Printable(failure.detail()) + ")";
  line += " (error " + std::to_string(failure.code()) + ")";
  return line;
}

FailureKind KindFromErrno(int error_number) {
  switch (error_number) {
    case ENOENT: return FailureKind::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureKind::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FailureKind::kAccessDenied;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ENOTDIR: return FailureKind::kBadFileName;
    case EWOULDBLOCK: return FailureKind::kFileInUse;
    case EINTR: return FailureKind::kInterrupted;
    // An error without a case above, 0 included, counts as a device error.
    default: return FailureKind::kDeviceIo;
  }
}

}  // namespace labels
