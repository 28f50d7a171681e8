/*
 * Works out which modes a command line chooses and checks that its options can stand together. The
 * ChosenModes constructor fills two sets, the options typed and the modes that come of them or of
 * a setting, and the checks afterwards only read those sets against the one static table. A mode
 * can be chosen without its option being typed, so the checks look up options in given_ and modes
 * in chosen_. The checks report by throwing UsageError, so the order in which a caller runs them
 * decides which message the user sees.
 */
#include "labpdf/job_modes.h"

#include <algorithm>

namespace labels {

namespace {

constexpr std::string_view kNotBesideEnvelope = "--envelope goes with neither --sheet, --paper nor --stock";
constexpr std::string_view kNotBesideStock = "--stock goes with neither --paper nor --sheet";

struct StockSetting {
  JobMode mode;
  std::string_view variable;
};
// In order of precedence, as the modes are.
constexpr StockSetting kStockSettings[] = {{JobMode::kEnvelopes, "LABELS_ENVELOPE"}, {JobMode::kSheet, "LABELS_SHEET"}};

}  // namespace

const std::vector<JobModeRow>& JobModeTable() {
  // Built on the first call and shared from then on. CheckTaken names modes in row order, so
  // moving a row changes its messages: --imb without a fitting mode gives "--imb goes with
  // --envelope or --sheet or --letter".
  static const std::vector<JobModeRow> table = {
      {.mode = JobMode::kCalibrationPage,
       .option = "--calibration",
       .needs = NeededMode{JobMode::kSheet, "--calibration needs a sheet (--sheet NAME)"}},
      {.mode = JobMode::kReturnLabels,
       .option = "--return-labels",
       .needs = NeededMode{JobMode::kSheet, "--return-labels goes with --sheet"},
       .refuses = {{"--envelope", "--return-labels goes without --envelope"},
                   {"--imb", "--imb goes without --return-labels"},
                   {"--households", "--households goes without --return-labels"}},
       .takes = {"--count"}},
      {.mode = JobMode::kEnvelopes,
       .option = "--envelope",
       .refuses = {{"--sheet", kNotBesideEnvelope}, {"--paper", kNotBesideEnvelope}, {"--stock", kNotBesideEnvelope}},
       .takes = {"--households", "--imb", "--include-incomplete"}},
      {.mode = JobMode::kStock,
       .option = "--stock",
       .refuses = {{"--paper", kNotBesideStock}, {"--sheet", kNotBesideStock}}},
      {.mode = JobMode::kPaper,
       .option = "--paper",
       .refuses = {{"--sheet", "--paper and --sheet: a sheet has its own paper"}}},
      {.mode = JobMode::kSheet,
       .option = "--sheet",
       .takes = {"--skip", "--used", "--households", "--imb", "--include-incomplete"}},
      {.mode = JobMode::kLetters,
       .option = "--letter",
       .refuses = {{"--envelope", "--letter goes without --envelope"},
                   {"--sheet", "--letter goes without --sheet"},
                   {"--stock", "--letter goes without --stock"},
                   {"--return-labels", "--letter goes without --return-labels"},
                   {"--calibration", "--letter goes without --calibration"},
                   {"--landscape", "--letter goes without --landscape"}},
       .takes = {"--households", "--imb", "--window", "--font", "--date", "--title-case", "--duplex", "--split",
                 "--records", "--zip-order", "--salutation-default"}},
  };
  return table;
}

ChosenModes::ChosenModes(const CommandLine& line, Settings& settings) {
  for (const auto& [option, value] : line.options) given_.insert(option);
  for (const JobModeRow& row : JobModeTable()) {
    if (given_.contains(row.option)) chosen_.insert(row.mode);
  }
  // A stock setting stands for its option only where the command line leaves the stock open:
  // with no mode given, the first stock set up makes the job; beside a mode given, only the
  // stock that mode needs.
  if (chosen_.empty()) {
    // The break keeps this to one mode: with both settings present only kEnvelopes is chosen, and
    // Has(kSheet) stays false.
    for (const StockSetting& stock : kStockSettings) {
      if (settings.Variable(std::string(stock.variable))) {
        chosen_.insert(stock.mode);
        break;
      }
    }
    return;
  }
  // Walks the table, not chosen_, so inserting on the way is harmless. With --calibration and
  // LABELS_SHEET set, kSheet joins kCalibrationPage, and First() still gives kCalibrationPage,
  // which comes earlier in the enum.
  for (const JobModeRow& row : JobModeTable()) {
    if (!Has(row.mode) || !row.needs) continue;
    for (const StockSetting& stock : kStockSettings) {
      if (stock.mode == row.needs->mode && settings.Variable(std::string(stock.variable))) chosen_.insert(stock.mode);
    }
  }
}

namespace {

// The mode must have a row: the result of find_if is dereferenced unchecked, and kAsPrinted has
// none.
const JobModeRow& RowOf(JobMode mode) {
  const std::vector<JobModeRow>& table = JobModeTable();
  return *std::find_if(table.begin(), table.end(), [mode](const JobModeRow& row) { return row.mode == mode; });
}

}  // namespace

void ChosenModes::CheckNeeded(JobMode mode) const {
  const JobModeRow& row = RowOf(mode);
  if (given_.contains(row.option) && row.needs && !Has(row.needs->mode))
    throw UsageError{std::string(row.needs->message)};
}

void ChosenModes::CheckRefused(JobMode mode) const {
  const JobModeRow& row = RowOf(mode);
  if (!given_.contains(row.option)) return;
  // The first refused option in row order supplies the message, even when several are given.
  for (const RefusedOption& refused : row.refuses) {
    if (given_.contains(refused.option)) throw UsageError{std::string(refused.message)};
  }
}

void ChosenModes::CheckTaken(std::string_view option) const {
  if (!given_.contains(option)) return;
  std::string modes;
  for (const JobModeRow& row : JobModeTable()) {
    if (std::find(row.takes.begin(), row.takes.end(), option) == row.takes.end()) continue;
    // A mode chosen by a setting counts too, so --imb passes with only LABELS_ENVELOPE set.
    if (Has(row.mode)) return;
    modes += (modes.empty() ? "" : " or ") + std::string(row.option);
  }
  throw UsageError{std::string(option) + " goes with " + modes};
}

}  // namespace labels
