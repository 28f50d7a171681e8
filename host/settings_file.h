// The settings file, settings.conf (core/files/settings_text.h; labels(5)), in
// $XDG_CONFIG_HOME/labels, else ~/.config/labels; with neither XDG_CONFIG_HOME nor HOME
// there is no file and so no settings. A link is followed. A setting of the environment
// (LABELS_PRINTER) beats the file's (printer = ...).
#pragma once

#include <optional>
#include <string>

#include "core/ports/failure.h"

namespace labels {

// Empty when there is no place for the file.
std::string SettingsFilePath();

// The file's text; nothing when there is no file. A dangling link, a folder, a FIFO or any
// other file that is not a plain one, and a file that cannot be read, are Failure naming the
// file.
std::optional<std::string> ReadSettingsFile();

// Replaces the file (its folders made when missing) with text, whole or not at all, under
// the lock of the configuration folder; later settings reads of this program see it.
void WriteSettingsFile(const std::string& text);

// The variable's value (LABELS_PRINTER): the environment's when it is set and not empty,
// else the file's (read once in a program's run), else empty. Throws Failure as
// ReadSettingsFile does.
std::string Setting(const std::string& variable);
// Reads the file again at the next Setting (a test that changes it between runs).
void ForgetSettings();

// Reads the file for Setting now. When it cannot be read (a failure as ReadSettingsFile
// throws), the failure is returned and Setting gives the environment's values alone for the
// rest of the run: the menu starts so, shows the failure and writes nothing over the file.
std::optional<Failure> ReadSettingsOrEnvironmentOnly();

}  // namespace labels
