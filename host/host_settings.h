// Where the suite lives on the host, read from the environment:
//   LABELS_HOME     the suite's home; default $XDG_DATA_HOME/labels, else ~/.local/share/labels
//   LABELS_DRIVE_X  the folder of drive X; default the folder X in the home
//   LABELS_PRINTER  a file to append print jobs to, "|command" to pipe each job into, or
//                   "pdf:FOLDER" for a PDF of each job in FOLDER; default a new file per job
//                   in the folder LPT1 of the home
//   LABELS_SHEET    with pdf:, the sheet of labels ("avery 5160") that label jobs go on;
//   LABELS_SHEET_SKIP  the cells to leave empty at the start of each job's first sheet
#pragma once

#include <string>

namespace labels {

// The value of an environment variable, empty when it is unset.
std::string Environment(const char* name);

std::string HomeFolder();
// The folder of a drive letter (upper or lower case).
std::string DriveFolder(char drive);
// True when LABELS_DRIVE_X names the drive's folder.
bool DriveFolderIsSet(char drive);
// LABELS_PRINTER, empty when unset.
std::string PrinterSetting();
// LABELS_SHEET and LABELS_SHEET_SKIP, empty when unset.
std::string SheetSetting();
std::string SheetSkipSetting();
std::string SpoolFolder();

}  // namespace labels
