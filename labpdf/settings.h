// The settings port: what labpdf reads of its surroundings besides the job, so that the
// program's logic touches no environment or file itself. The real side is HostSettings
// (host_settings.h); tests keep them in memory. Only the profiles and serials files fail,
// throwing Failure naming the file: their writes ("cannot create" or "cannot write"), and
// their reads for a file that is no plain file or longer than any they keep (a few KB).
#pragma once

#include <optional>
#include <string>

namespace labels {

class Settings {
 public:
  virtual ~Settings() = default;
  // An environment variable's value; nothing when it is unset or empty.
  virtual std::optional<std::string> Variable(const std::string& name) = 0;
  // The paper of the locale in force for LC_PAPER (LC_ALL, LC_PAPER, then LANG), as "a4" or
  // "letter"; nothing when that names no locale installed here, or C, POSIX or C.UTF-8
  // (which answer A4 whatever the machine's paper).
  virtual std::optional<std::string> LocalePaper() = 0;
  // The first word of /etc/papersize (the Debian convention); nothing when there is none.
  virtual std::optional<std::string> SystemPaper() = 0;
  // The printer profiles file: $XDG_CONFIG_HOME/labels/printers.conf, else
  // ~/.config/labels/printers.conf. Its text, nothing when it cannot be read.
  virtual std::string ProfilesPath() = 0;
  virtual std::optional<std::string> ReadProfiles() = 0;
  // Replaces the file (its folder made when missing) with text, whole or not at all.
  virtual void WriteProfiles(const std::string& text) = 0;
  // The Intelligent Mail serials file (imb_serials.h): $XDG_STATE_HOME/labels/imb-serials,
  // else ~/.local/state/labels/imb-serials; read and replaced as the profiles are.
  virtual std::string SerialsPath() = 0;
  virtual std::optional<std::string> ReadSerials() = 0;
  virtual void WriteSerials(const std::string& text) = 0;
  // Today's date where the machine is, as YYYY-MM-DD.
  virtual std::string Today() = 0;
};

}  // namespace labels
