// What labpdf makes of a job: one mode, chosen by its option, the envelope and the sheet also
// by their settings (LABELS_ENVELOPE, LABELS_SHEET): a command line that chooses no mode
// takes the first of them set up, the envelope before the sheet, and one that chooses a mode
// takes only the stock that mode needs (the sheet of --calibration and --return-labels). The
// table of the modes says, for each, the mode it needs beside it, the options it refuses beside
// its own (each a usage error with its message) and the options that go with it and with no
// mode but those that take them. The option reader checks a command line against it; the
// conversion turns a job by the first mode chosen.
//
//   labpdf JOB --sheet 'avery 5160' --skip 3      on sheets of labels, three cells left empty
//   labpdf JOB --stock --paper a4                 "--stock goes with neither --paper nor --sheet"
//   labpdf JOB --skip 3                           "--skip goes with --sheet" (no LABELS_SHEET)
//   labpdf JOB --imb 040,123456                   on envelopes when LABELS_ENVELOPE is set, with
//                                                 LABELS_SHEET set or not
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/command_line.h"
#include "labpdf/settings.h"

namespace labels {

// In order of precedence: a job becomes the first mode chosen, as printed when none is.
enum class JobMode { kLetters, kCalibrationPage, kReturnLabels, kEnvelopes, kStock, kPaper, kSheet, kAsPrinted };

struct RefusedOption {
  std::string_view option, message;
};

struct NeededMode {
  JobMode mode;
  std::string_view message;  // when it is not chosen
};

struct JobModeRow {
  JobMode mode;
  std::string_view option;                  // the option that chooses it
  std::optional<NeededMode> needs = {};     // the mode it is drawn on
  std::vector<RefusedOption> refuses = {};  // options that may not stand beside it
  std::vector<std::string_view> takes = {};
};

const std::vector<JobModeRow>& JobModeTable();

// The modes a command line chooses, with the settings.
class ChosenModes {
 public:
  ChosenModes() = default;
  ChosenModes(const CommandLine& line, Settings& settings);
  bool Has(JobMode mode) const { return chosen_.contains(mode); }
  JobMode First() const { return chosen_.empty() ? JobMode::kAsPrinted : *chosen_.begin(); }
  // Throw UsageError when the command line gives mode's option without the mode it needs, or
  // with an option it refuses.
  void CheckNeeded(JobMode mode) const;
  void CheckRefused(JobMode mode) const;
  // Throws UsageError when the command line gives option and chooses no mode that takes it:
  // "--imb goes with --envelope or --sheet".
  void CheckTaken(std::string_view option) const;

 private:
  std::set<JobMode> chosen_;
  std::set<std::string, std::less<>> given_;  // the options of the command line
};

}  // namespace labels
