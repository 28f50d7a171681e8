/*
 * Works out folder paths and plain settings, keeping nothing between calls. An empty setting
 * counts as unset, so drives and the spool folder then fall back to places under HomeFolder.
 */
#include "host/host_settings.h"

#include <cstdlib>

#include "core/text/upper_case.h"
#include "host/settings_file.h"

namespace labels {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from the null that getenv returns for an unset name.
  return value ? value : "";
}

std::string HomeFolder() {
  if (std::string home = Setting("LABELS_HOME"); !home.empty()) return home;
  if (std::string data = Environment("XDG_DATA_HOME"); !data.empty()) return data + "/labels";
  std::string user_home = Environment("HOME");
  // Without HOME the path is relative, "./.local/share/labels", and so follows the working
  // directory.
  return (user_home.empty() ? std::string(".") : user_home) + "/.local/share/labels";
}

std::string DriveFolder(char drive) {
  char letter = Upper(drive);
  std::string setting = Setting(std::string("LABELS_DRIVE_") + letter);
  return setting.empty() ? HomeFolder() + "/" + letter : setting;
}

bool DriveFolderIsSet(char drive) {
  char letter = Upper(drive);
  return !Setting(std::string("LABELS_DRIVE_") + letter).empty();
}

std::string PrinterSetting() { return Setting("LABELS_PRINTER"); }

std::string SheetSetting() { return Setting("LABELS_SHEET"); }

std::string SheetSkipSetting() { return Setting("LABELS_SHEET_SKIP"); }

std::string SpoolFolder() { return HomeFolder() + "/LPT1"; }

}  // namespace labels
