// The real drives: drive X is a host folder (host_settings.h). Names are kept in upper case
// on the host, so "lab.000" and "LAB.000" are the same file. The home's own folders of A and
// B are created when missing; a folder named by a LABELS_DRIVE_X setting is never created
// (like a diskette left out of its drive), and any drive whose folder is missing is "drive
// not ready".
#pragma once

#include <functional>
#include <string>

#include "core/ports/drives.h"

namespace labels {

class HostDrives : public Drives {
 public:
  // folder_of maps an upper-case drive letter onto its folder; made_when_missing tells which
  // drives' folders are created when they are not there (by default A and B).
  explicit HostDrives(std::function<std::string(char)> folder_of, std::function<bool(char)> made_when_missing = {});
  // The drives of the environment's settings.
  HostDrives();

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  DriveListing List(char drive) override;

 private:
  // The drive's folder, made for A and B; throws "drive not ready" when it is not there.
  std::string ReadyFolder(char drive, const std::string& subject);

  std::function<std::string(char)> folder_of_;
  std::function<bool(char)> made_when_missing_;
};

}  // namespace labels
