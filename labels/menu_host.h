// What the menu's screens reach of the machine besides the five ports and the print jobs:
// the suite's own programs (lablist, labpdf) and a few of the machine's (lpstat) run with
// their output kept, the settings file, and the files a user may import. Abstract so the
// screens run against a fake in tests (print_jobs_fixture.h); the real one is HostMenuHost
// (host_menu_host.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ports/failure.h"

namespace labels {

struct ProgramRun {
  int status = 0;
  std::string output;  // standard output and error, in the order written
};

class MenuHost {
 public:
  virtual ~MenuHost() = default;
  // Runs argv with no terminal and waits for it; argv[0] is a program of the suite (found as
  // the launcher finds it) or a command on PATH. A stop signal ends it and throws Failure
  // (interrupted).
  virtual ProgramRun Run(const std::vector<std::string>& argv) = 0;

  // The settings file (host/settings_file.h): its path ("" when there is none), its text
  // (nothing when there is no file; Failure when it is not a readable plain file), and its
  // replacement, whole, under the lock of its folder.
  virtual std::string SettingsPath() = 0;
  virtual std::optional<std::string> ReadSettings() = 0;
  virtual void WriteSettings(const std::string& text) = 0;
  // A variable's value as the programs see it: the environment's, else the file's.
  virtual std::string Setting(const std::string& variable) = 0;
  // Reads the settings file again for the menu's own settings; when it cannot be read, the
  // failure, and the menu's settings are the environment's alone until it can.
  virtual std::optional<Failure> SettingsFailure() = 0;

  // The files a user may import (.csv, .tsv, .vcf, .xlsx, .ods) in the suite's home
  // (LABELS_HOME), the user's home folder and ~/Downloads, and the folders of drives A to Z,
  // sorted by path.
  virtual std::vector<std::string> ImportableFiles() = 0;
  // The user's home folder (HOME; "." without one), where an export goes by default.
  virtual std::string UserHome() = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // Writes bytes as the file name in the suite's home (replacing it) and gives its path: the
  // print job that the mailing screen hands labpdf.
  virtual std::string WriteHomeFile(const std::string& name, const std::string& bytes) = 0;
};

}  // namespace labels
