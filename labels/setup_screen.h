// The menu's setup: the printer, the sheet of labels, the paper, the envelope, the return
// address and the barcode's service type and mailer ID, each saved in the settings file as
// soon as it is answered (the file read again and written whole, so that nothing else in it
// changes). A setting that the environment gives too is shown with it: the environment's
// wins.
//
//   printer         S the spool folder, D a folder of PDFs (pdf:FOLDER), C a CUPS queue of
//                   lpstat's list, P a pipe into a command
//   sheet           part of a name, then one of labpdf --list-sheets' matches
//   paper, envelope the name typed
//   return address  up to 4 lines
//   barcode         LABELS_IMB = "STID,MAILER_ID", for the barcode's labpdf --imb
//   calibration     the printer's profile (calibration_screen.h), kept as LABELS_PROFILE
#pragma once

#include "core/ports/platform.h"
#include "labels/menu_host.h"

namespace labels {

void ShowSetupScreen(Platform& platform, MenuHost& host);

}  // namespace labels
