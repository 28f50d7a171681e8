// The printer's calibration, from the setup: the calibration page of the set-up sheet is
// made with labpdf --calibration, without a profile, as a PDF (in the pdf: folder of the
// printer, else the home folder) and, for a CUPS queue, printed with lp at actual size; the
// operator types the two offsets read off it, labpdf --save-calibration keeps them as the
// profile of the printer's name, and the page is made again with that profile to check.
#pragma once

#include <optional>
#include <string>

#include "core/ports/platform.h"
#include "labels/menu_host.h"

namespace labels {

// The printer setting that prints each job on a CUPS queue at actual size, and the queue of
// such a setting (nothing for any other).
std::string CupsPrinterSetting(const std::string& queue);
std::optional<std::string> CupsQueueOf(const std::string& printer_setting);

// The profile's name to keep as LABELS_PROFILE once the check page is right; nothing when the
// operator went back.
std::optional<std::string> Calibrate(Platform& platform, MenuHost& host);

}  // namespace labels
