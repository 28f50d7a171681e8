#include "core/ports/failure.h"

#include <cerrno>
#include <cstdio>

namespace labels {
namespace {

// The line goes to a terminal: a byte of a typed name that is not plain ASCII is written as
// \xNN, so that it can neither act as a terminal command nor garble the line.
std::string Printable(const std::string& text) {
  std::string printable;
  for (unsigned char c : text) {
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
    case FailureKind::kPrinterFailure:
      return "printer failure";
    case FailureKind::kFileInUse:
      return "label file in use";
    case FailureKind::kDeviceIo:
      return "device I/O error";
    case FailureKind::kFileNotFound:
      return "file not found";
    case FailureKind::kDiskFull:
      return "disk full";
    case FailureKind::kInputPastEnd:
      return "input past end of file";
    case FailureKind::kBadRecordNumber:
      return "bad record number";
    case FailureKind::kBadFileName:
      return "bad file name";
    case FailureKind::kAccessDenied:
      return "write protected or access denied";
    case FailureKind::kDriveNotReady:
      return "drive not ready";
    case FailureKind::kBadKeyFile:
      return "sorted key file does not fit the label file";
    case FailureKind::kBadLabelFileName:
      return "label file name too short to name its counter file";
    case FailureKind::kProgramNotFound:
      return "program not found";
    case FailureKind::kTerminal:
      return "terminal cannot be used";
    case FailureKind::kImportRefused:
      return "import refused";
    case FailureKind::kListFaults:
      return "list has faults";
    case FailureKind::kJobNotOfList:
      return "the print job does not fit the list";
    case FailureKind::kInterrupted:
      return "interrupted";
  }
  return "unknown failure";
}

Failure::Failure(FailureKind kind, std::string subject, std::string detail)
    : std::runtime_error(subject + ": " + DescriptionOf(kind) + (detail.empty() ? "" : ": " + detail)),
      kind_(kind),
      subject_(std::move(subject)),
      detail_(std::move(detail)) {}

std::string FailureLine(const std::string& program, const Failure& failure) {
  std::string line = program + ": ";
  // A device name such as "LPT1:" brings its own colon.
  const std::string subject = Printable(failure.subject());
  if (!subject.empty()) line += subject + (subject.back() == ':' ? " " : ": ");
  line += DescriptionOf(failure.kind());
  if (!failure.detail().empty()) line += " (" + Printable(failure.detail()) + ")";
  line += " (error " + std::to_string(failure.code()) + ")";
  return line;
}

namespace {

struct ErrnoKind {
  int error_number;
  FailureKind kind;
};

// The one table from a host file operation's errno to the failure the operator is shown.
constexpr ErrnoKind kErrnoKinds[] = {
    {ENOENT, FailureKind::kFileNotFound},     {ENOSPC, FailureKind::kDiskFull},
    {EDQUOT, FailureKind::kDiskFull},         {EFBIG, FailureKind::kDiskFull},
    {EACCES, FailureKind::kAccessDenied},     {EPERM, FailureKind::kAccessDenied},
    {EROFS, FailureKind::kAccessDenied},      {ENAMETOOLONG, FailureKind::kBadFileName},
    {EISDIR, FailureKind::kBadFileName},      {ENOTDIR, FailureKind::kBadFileName},
    {ELOOP, FailureKind::kBadFileName},       {ENXIO, FailureKind::kDriveNotReady},
    {ENOMEDIUM, FailureKind::kDriveNotReady}, {ENODEV, FailureKind::kDriveNotReady},
    // EWOULDBLOCK is "in use" only from a lock call, which tells it apart itself; from a
    // read or write it is a device that could not take the bytes, as EINVAL is.
};

}  // namespace

FailureKind KindFromErrno(int error_number) {
  for (const ErrnoKind& entry : kErrnoKinds) {
    if (entry.error_number == error_number) return entry.kind;
  }
  return FailureKind::kDeviceIo;  // EIO, an EINTR that never ended, and every other
}

}  // namespace labels
