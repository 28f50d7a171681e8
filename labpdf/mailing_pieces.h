// The mailing pieces labpdf makes of a labprint job besides its labels: envelopes
// (envelope_pages.h), return-address labels on a sheet, and the Intelligent Mail barcode
// (intelligent_mail.h) under each address, on envelopes and on sheets of labels.
//
//   --envelope SIZE      one envelope per printed label (alignment labels left out), in
//                        the order printed; LABELS_ENVELOPE when not given
//   --from FILE          the return address: FILE's text, one line a line, up to 4;
//                        LABELS_RETURN_ADDRESS (the text itself) when not given
//   --return-labels      every cell of one sheet (--count N: N cells) with the return address
//   --imb STID,MAILER    the barcode: service type ID and mailer ID (6 or 9 digits), the
//   --imb-id NN          barcode ID (00 when not given), the routing code the label's zip
//   --imb-serial FIRST   when it is five digits (none else); the serial the label's record
//                        number, or FIRST counting up one per piece, or with "next" one
//                        past the last serial used with the mailer ID (imb_serials.h)
//   --households         one piece per household (household_pieces.h), on envelopes or a
//   --list B:LAB.NNN     sheet: the job's labels read against the list they came from
//   --include-incomplete a label with no address line or no city line made a piece too
//                        (else left out with a note, piece_filter.h)
//
// A piece whose zip is not a US 5-digit zip (an address abroad, a zip left blank) gets no
// barcode, and the pieces without one are counted.
//
// A barcode is never drawn smaller than the postal service allows: a cell narrower than
// the barcode with its clear zones is a usage error naming the width needed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/jobs/label_job_reader.h"
#include "core/ui/command_line.h"
#include "labpdf/address_block.h"
#include "labpdf/envelope_pages.h"
#include "labpdf/intelligent_mail.h"
#include "labpdf/job_files.h"
#include "labpdf/job_modes.h"
#include "labpdf/mono_font.h"
#include "labpdf/page_output.h"
#include "labpdf/piece_filter.h"
#include "labpdf/settings.h"
#include "labpdf/sheet_template.h"

namespace labels {

// The options above, for the program's command-line syntax.
std::vector<OptionSyntax> MailingPieceOptions();

struct ImbOptions {
  std::string barcode_id = "00", service_type, mailer_id;
  std::optional<long long> first_serial;  // none: the record number
  bool next_serial = false;
};

struct PieceOptions {
  std::optional<EnvelopeSize> envelope;
  std::vector<std::string> return_address;  // UTF-8 lines
  bool return_labels = false;
  std::optional<int> count;
  std::optional<ImbOptions> imb;
  bool households = false;
  std::optional<std::string> list;  // --list
  bool include_incomplete = false;
};

// Throws UsageError. The --from file is read through files.
PieceOptions PieceOptionsOf(const CommandLine& line, const ChosenModes& modes, Settings& settings, JobFiles& files);

// The barcodes of the pieces one after another, with their serials. With "next" the serials
// file is held from the start of the run to its end, and the serials are written to it as
// used before any piece has them: a block of them ahead at a time, and at the end the last
// one used, before the output takes its name. So a run that is killed, or fails, can only
// leave serials unused, never hand out one that a finished output already has; and a file
// that cannot be written fails the run at its first piece.
class ImbNumbering {
 public:
  static constexpr long long kReservedAtOnce = 1000;

  // Holds the serials file and reads the last serial used when the options say "next".
  ImbNumbering(const ImbOptions& options, Settings& settings);
  // The barcode of the next piece; throws UsageError when its serial does not fit.
  ImbSymbol Next(const PrintedLabel& label, const std::string& zip);
  // Writes the last serial used, for "next" (before the output is put in place).
  void Save() const;

 private:
  // Writes the serials from serial on, up to a block of them, as used.
  void Reserve(long long serial);

  ImbOptions options_;
  Settings& settings_;
  long long next_ = 0;
  std::optional<long long> last_, reserved_;
};

// The pieces to make, each an address block and the label it comes from, handed one after
// another to a sink.
using PieceSink = std::function<void(const AddressBlock& block, const PrintedLabel& label)>;
using PieceFeed = std::function<void(const PieceSink& sink)>;
// The labels of the job (start, then the rest of job) as they come, alignment labels and
// those the filter leaves out left out.
PieceFeed PiecesOfJob(JobInput& job, std::string_view start, PieceFilter& filter);
// Every label of the job, alignment labels included.
std::vector<PrintedLabel> LabelsOfJob(JobInput& job, std::string_view start);

// One envelope per piece.
void MakeEnvelopes(const PieceOptions& options, const PieceFeed& pieces, ImbNumbering* numbering, PieceFilter& filter,
                   MonoFont& font, PageOutput& output);
// Throws UsageError when the sheet's cells cannot hold the barcode.
void CheckBarcodeRoom(const SheetTemplate& sheet);
// The return address in every cell of one sheet, or in count cells.
void MakeReturnLabels(const PieceOptions& options, const SheetTemplate& sheet, int skip, MonoFont& font,
                      PageOutput& output);

}  // namespace labels
