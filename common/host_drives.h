// The real drives: drive X is a host folder (host_settings.h). Names are kept in upper case
// on the host, so "lab.000" and "LAB.000" are the same file. The folders of A and B are
// created when missing; any other drive whose folder is missing is "drive not ready".
#pragma once

#include <functional>
#include <string>

#include "common/drives.h"

namespace labels {

class HostDrives : public Drives {
 public:
  // folder_of maps an upper-case drive letter onto its folder.
  explicit HostDrives(std::function<std::string(char)> folder_of);
  // The drives of the environment's settings.
  HostDrives();

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  DriveListing List(char drive) override;

 private:
  // The drive's folder, made for A and B; throws "drive not ready" when it is not there.
  std::string ReadyFolder(char drive, const std::string& subject);

  std::function<std::string(char)> folder_of_;
};

}  // namespace labels
