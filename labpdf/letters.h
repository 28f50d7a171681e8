// labpdf --letter TEMPLATE: one letter per record of a mailing, for window envelopes or
// with the address block at the top left. The template (letter_template.h) is read and
// checked before anything is written; each letter is filled (letter_fill.h) and set on pages
// (letter_pages.h) one at a time.
//
//   records      the labels of a labprint job, in printed order (alignment labels left
//                out); with --list LIST their records are read from the list they were
//                printed from, each checked against its label. With no job, the records
//                of --list itself: record order, or zip order with --zip-order DRIVE (the
//                key file DRIVE:SRTLAB.KEY), only the record numbers of --records LIST;
//                deleted records left out. --households: one letter per household, as
//                for the other mailing pieces. A record with no address has no letter.
//   --window W   10, dl (dl-b), dl-a or dl-b (letter_window.h); Letter paper for 10, A4 for
//                dl: the window's paper when --paper is not given, another is a usage error
//   --paper P    without a window: Letter or A4 (the default paper when not given)
//   --font F     serif (the default) or sans
//   --from FILE  the return address (else LABELS_RETURN_ADDRESS)
//   --date D     the letter's date, YYYY-MM-DD (else today)
//   --salutation-default TEXT   the salutation of a record with no name
//   --title-case names with capitals only at the start of each word
//   --duplex     each letter starts on an odd page
//   --imb ...    the Intelligent Mail barcode under the block (--window 10 only), on pieces
//                whose zip is five digits, its serials as the other pieces reserve them
//   --split DIR  one PDF per letter in the folder DIR, named by its record number
//                (00012.pdf), each written whole; else one PDF (or -o OUT)
//
// Margins are 1 in on Letter, 25 mm on A4.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/drives.h"
#include "core/ui/command_line.h"
#include "labpdf/job_files.h"
#include "labpdf/letter_fill.h"
#include "labpdf/letter_pages.h"
#include "labpdf/letter_template.h"
#include "labpdf/mailing_pieces.h"
#include "labpdf/number_ranges.h"
#include "labpdf/paper.h"
#include "labpdf/settings.h"

namespace labels {

std::vector<OptionSyntax> LetterOptions();

struct LetterJob {
  LetterTemplate letter = {};
  LetterWording wording = {};
  LetterStyle style = {};
  std::optional<std::string> split = {};    // the folder of --split
  std::optional<std::string> list = {};     // B:LAB.NNN
  std::optional<std::string> zip_key = {};  // DRIVE:SRTLAB.KEY
  std::optional<std::vector<NumberRange>> records = {};
  bool households = false;
};

// The letters' options (with the pieces' --from, --list, --households and --imb, and the
// --paper given, if any). Throws UsageError, a template's fault as "FILE:LINE:COLUMN: what".
LetterJob LetterJobOf(const CommandLine& line, const PieceOptions& pieces, const Paper* paper, Settings& settings,
                      JobFiles& files);

// Where the letters go: one output for all, or one each.
class LetterOutputs {
 public:
  virtual ~LetterOutputs() = default;
  // The output of the next letter, that of record number.
  virtual PageOutput& Open(const std::string& number) = 0;
  // The letter is done.
  virtual void Close() = 0;
};

// The letters of job (nullptr: of the list alone), start being its first bytes; notes gets a
// line for each household letter left out (its record deleted since the job).
void MakeLetters(const LetterJob& letters, JobInput* job, std::string_view start, Drives& drives,
                 ImbNumbering* numbering, LetterOutputs& outputs, std::vector<std::string>& notes);

}  // namespace labels
