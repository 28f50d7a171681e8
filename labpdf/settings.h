// The settings port: what labpdf reads of its surroundings besides the job, so that the
// program's logic touches no environment or file itself. The real side is HostSettings
// (host_settings.h); tests keep them in memory. Only the profiles and serials files fail,
// throwing Failure naming the file: when one cannot be locked or replaced ("cannot create",
// "cannot write"), and at a read of one that is no plain file or longer than any they keep
// (a few KB).
#pragma once

#include <functional>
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
  // ~/.config/labels/printers.conf. Its text, nothing when there is none.
  virtual std::string ProfilesPath() = 0;
  virtual std::optional<std::string> ReadProfiles() = 0;
  // Replaces the file (its folder made when missing) with what change makes of its text (empty
  // when there is none), whole or not at all, under a lock: no other run changes it meanwhile.
  virtual void ChangeProfiles(const std::function<std::string(const std::string& text)>& change) = 0;
  // The Intelligent Mail serials file (imb_serials.h): $XDG_STATE_HOME/labels/imb-serials,
  // else ~/.local/state/labels/imb-serials. HoldSerials takes its lock for the rest of the
  // run (waiting while another run holds it), so that the serials one run reads, uses and
  // writes back are no other run's; the file is replaced whole.
  virtual std::string SerialsPath() = 0;
  virtual void HoldSerials() = 0;
  virtual std::optional<std::string> ReadSerials() = 0;
  virtual void WriteSerials(const std::string& text) = 0;
  // Today's date where the machine is, as YYYY-MM-DD.
  virtual std::string Today() = 0;
};

}  // namespace labels
