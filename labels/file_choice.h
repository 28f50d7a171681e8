// The menu's second screen: the twelve offered label files with what each holds, chosen by
// the letters A to L. Escape goes back to the menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ports/clock.h"
#include "core/ports/console.h"
#include "core/ports/platform.h"
#include "labels/label_file_status.h"

namespace labels {

// Returns the chosen file with its drive ("B:LAB.003"), or nothing when the operator went
// back. A file that does not exist yet is not taken: a message says to create it first.
std::optional<std::string> ChooseLabelFile(Console& console, Clock& clock, const std::vector<LabelFileStatus>& files);

// One of the twelve lists for a screen of the menu: the list's name with its drive, or nothing
// when the operator went back. A list that does not exist yet is taken only when missing_too
// (a screen whose program makes it). Throws Failure when drive B cannot be read.
std::optional<std::string> ChooseList(Platform& platform, std::string_view words, std::string_view heading,
                                      bool missing_too);

}  // namespace labels
