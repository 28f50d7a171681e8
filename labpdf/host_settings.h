// The real settings: the environment, the locale database, /etc/papersize and the printer
// profiles file.
#pragma once

#include <memory>

#include "host/locked_file.h"
#include "labpdf/settings.h"

namespace labels {

// Apart from the lock, the class has no field of its own: nothing read through these methods is
// kept in a member here.
class HostSettings : public Settings {
 public:
  std::optional<std::string> Variable(const std::string& name) override;
  std::optional<std::string> LocalePaper() override;
  std::optional<std::string> SystemPaper() override;
  std::string ProfilesPath() override;
  std::optional<std::string> ReadProfiles() override;
  void ChangeProfiles(const std::function<std::string(const std::string& text)>& change) override;
  std::string SerialsPath() override;
  void HoldSerials() override;
  std::optional<std::string> ReadSerials() override;
  void WriteSerials(const std::string& text) override;
  std::string Today() override;

 private:
  // Empty until a lock is put here, and destroyed with this object at the latest. A unique_ptr
  // member also means the class cannot be copied.
  std::unique_ptr<FileLock> serials_lock_;
};

}  // namespace labels
