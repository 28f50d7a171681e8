// The menu's screens for lists in and out and their check, each on lablist: the questions
// become one lablist command line, shown on the last row as it runs, and lablist's report is
// paged on the screen.
//
//   import  a file of the suite's home, the home, ~/Downloads or the drives (or a path typed),
//           the list to add to (lablist makes a new one), the worksheet, the address to take,
//           whether to skip contacts with no address and duplicates; the dry run's report,
//           then IMPORT THEM Y OR N (or NOTHING TO IMPORT when it would add no record)
//   export  the list, the format (CSV, XLSX, vCard), the file, deleted records or not; what
//           lablist says it wrote
//   check   the list; check's report, then REPAIR Y OR N when it found a fault
//   standardize  the list; each line that differs from its standard form, before and
//           after, then APPLY ALL OF THEM Y OR N
#pragma once

#include "core/ports/platform.h"
#include "labels/menu_host.h"

namespace labels {

void ShowImportScreen(Platform& platform, MenuHost& host);
void ShowExportScreen(Platform& platform, MenuHost& host);
void ShowCheckScreen(Platform& platform, MenuHost& host);
void ShowStandardizeScreen(Platform& platform, MenuHost& host);

}  // namespace labels
