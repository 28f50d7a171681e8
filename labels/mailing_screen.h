// The menu's mailing pieces: from a list (record or zip order, all records or a range, as
// labprint asks) the screen makes the labprint job (core/jobs/print_loop.h, the job labprint
// prints) and hands it to labpdf as sheet labels, envelopes, household pieces (each with or
// without the barcode) or letters of a template; return-address labels need no job. The pieces are viewed (a PDF in
// the printer's pdf: folder, else the home folder) or printed: into the pdf: folder, or on
// a CUPS queue with lp at actual size; a PDF of pieces made before under the same name is
// replaced only when the operator says so. Each kind of piece is a row of one table, so a kind is
// added in one place.
#pragma once

#include "core/ports/platform.h"
#include "labels/menu_host.h"

namespace labels {

void ShowMailingScreen(Platform& platform, MenuHost& host);

}  // namespace labels
