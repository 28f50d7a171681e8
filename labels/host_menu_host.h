// The menu's host: programs run through RunWithin (host_print_jobs.h), the settings file of
// host/settings_file.h, the importable files found by listing their folders.
#pragma once

#include "labels/menu_host.h"

namespace labels {

class HostMenuHost : public MenuHost {
 public:
  ProgramRun Run(const std::vector<std::string>& argv) override;
  std::string SettingsPath() override;
  std::optional<std::string> ReadSettings() override;
  void WriteSettings(const std::string& text) override;
  std::string Setting(const std::string& variable) override;
  std::optional<Failure> SettingsFailure() override;
  std::vector<std::string> ImportableFiles() override;
  std::string UserHome() override;
  bool FileExists(const std::string& path) override;
  std::string WriteHomeFile(const std::string& name, const std::string& bytes) override;
};

}  // namespace labels
