// The city summary and the zip-code summary that end every report: each on pages of its
// own, sorted after a beep and a message on the screen, one line per zip code.
#pragma once

#include "core/ports/console.h"
#include "labreport/report_pages.h"
#include "labreport/zip_table.h"

namespace labels {

// Prints the city summary, then the zip-code summary (the table is sorted in place).
void PrintSummaries(ReportPages& pages, labreport::ZipTable& table, Printer& printer, Console& console);

}  // namespace labels
