#include "labprint/labprint.h"

#include <cctype>
#include <optional>

#include "core/files/checked_counter_name.h"
#include "core/files/key_file.h"
#include "core/files/label_file.h"
#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/jobs/key_list.h"
#include "core/jobs/label_row.h"
#include "core/jobs/print_loop.h"
#include "core/jobs/run_records.h"
#include "core/ports/failure.h"
#include "core/text/number_format.h"
#include "core/text/upper_case.h"
#include "core/ui/dialogue.h"

namespace labels {
namespace {

constexpr std::string_view kTitle = "       L A B E L S  P R I N T       ";
constexpr size_t kLabelDefinitionLength = 3;

// Clear screen, banner with the time of this moment, colours 14 on 1.
void ShowPrintScreen(Platform& platform) {
  StartScreen(platform.console);
  ShowBanner(platform.console, platform.clock, kTitle);
  platform.console.SetColours(kYellow, kBlue);
}

std::string AskLabelDefinition(Console& console) {
  for (;;) {
    std::string definition = AskLine(console, "ENTER A THREE CHARACTER LABEL DEFINITION ", PromptForm::kPlain);
    if (definition.size() == kLabelDefinitionLength) return definition;
  }
}

void OfferAlignmentTest(Platform& platform, std::string_view definition) {
  Console& console = platform.console;
  std::string answer = AskText(console, "DO YOU WANT TO ALIGN THE LABELS Y OR N ", PromptForm::kQuestion);
  console.NewLine();
  if (!IsYes(answer)) return;
  for (;;) {
    platform.printer.StartTestJob();
    for (int row = 0; row < 2; ++row) {
      SendPrinterSetup(platform.printer, console, platform.clock);
      PrintAlignmentRow(platform.printer, definition);
    }
    platform.printer.EndJob();  // the operator looks at these rows before answering
    if (IsYes(AskLine(console, "ARE THE LABELS ALIGNED Y OR N ", PromptForm::kPlain, AfterAnswer::kStayOnLine))) return;
    console.NewLine();
  }
}

KeyList LoadKeyList(Platform& platform, int64_t highest) {
  Console& console = platform.console;
  std::string drive =
      AskText(console, "WHICH DRIVE DID YOU PUT THE SORTED ZIP CODES (ENTER LETTER ONLY) ", PromptForm::kQuestion);
  try {
    return KeyList(ReadKeyList(platform.drives, KeyFileName(drive), highest));
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kBadKeyFile) throw;
    console.WriteLine(std::string(kKeyFileName) + " DOES NOT FIT THE LABEL FILE:");
    console.WriteLine(Upper(failure.detail()));
    console.NewLine();
    WaitAnyKey(console);
    throw;
  }
}

// The starting label and the position before it, asked until they make sense.
struct Start {
  int64_t label;
  int64_t current;
};

Start AskStart(Console& console, int64_t highest, const KeyList* key_list) {
  for (;;) {
    int64_t label = RoundToWhole(AskNumber(console, "ENTER THE STARTING LABEL NUMBER   ", PromptForm::kQuestion));
    console.NewLine();
    if (highest <= 0) return {label, 0};
    console.WriteLine("STARTING FROM LABEL NUMBER " + PlainNumber(static_cast<double>(label)));
    console.NewLine();
    if (label > highest) {
      console.WriteLine("HIGHEST RECORD IS " + PlainNumber(static_cast<double>(highest)));
      continue;
    }
    if (label < 1) {
      console.WriteLine("LOWEST RECORD IS " + PlainNumber(1));
      continue;
    }
    if (key_list == nullptr || label == 1) return {label, label - 1};
    if (std::optional<int64_t> position = key_list->PositionOf(label)) return {label, *position - 1};
    console.WriteLine("RECORD" + PlainNumber(static_cast<double>(label)) + "IS NOT IN THE SORTED ZIP CODES");
  }
}

// The last position: the highest record number for an answer of 0 or less.
int64_t AskLast(Console& console, int64_t highest, int64_t current) {
  for (;;) {
    int64_t last = RoundToWhole(
        AskNumber(console, "ENTER THE LAST LABEL TO PRINT OR RETURN TO PRINT TO THE END ", PromptForm::kPlain));
    console.NewLine();
    if (last <= 0) return highest;
    if (last >= current && last <= highest) return last;
    console.WriteLine("LAST LABEL MUST BE" + PlainNumber(static_cast<double>(current)) + "TO" +
                      PlainNumber(static_cast<double>(highest)));
  }
}

void ShowNoLabels(Platform& platform, LabelFileReader& label_file) {
  ShowPrintScreen(platform);
  platform.console.Locate(3, 1);
  platform.console.WriteLine("NO LABELS");
  platform.console.NewLine();
  label_file.Close();
  WaitAnyKey(platform.console);
}

// The list to print, asked for under a listing of drive B, and how far it goes.
struct ChosenList {
  std::string name;
  LabelFileReader file;
  ListExtent extent;
};

ChosenList AskList(Platform& platform) {
  Console& console = platform.console;
  console.WriteLine(" ");
  ShowDriveListing(console, platform.drives, 'B');
  for (int i = 0; i < 3; ++i) console.WriteLine(" ");
  std::string answer = AskLine(console, "ENTER LABEL FILE TO PRINT (B: DRIVE IS ASSUMED) ", PromptForm::kPlain);
  std::string name = "B:" + answer;
  LabelFileReader file = LabelFileReader::OpenForUse(platform.drives, name);
  std::string counter_name = CheckedCounterName(answer);
  ListExtent extent = ReadListExtent(platform.drives, counter_name, file);
  return {name, std::move(file), extent};
}

// The sorted zip codes when the operator says the labels are sorted, on a new screen that
// shows what the list's extent came to.
std::optional<KeyList> AskKeyList(Platform& platform, const ListExtent& extent) {
  Console& console = platform.console;
  ShowPrintScreen(platform);
  if (!extent.note.empty()) {
    console.Locate(2, 1);  // the free row under the banner
    console.Write(extent.note);
  }
  console.Locate(3, 1);
  std::string sorted = AskText(console, "ARE THE LABELS SORTED BY ZIP Y OR N ", PromptForm::kQuestion);
  console.NewLine();
  if (!IsYes(sorted)) return std::nullopt;
  return LoadKeyList(platform, extent.highest);
}

// One print run from its questions to its last label; whether the operator prints again.
bool PrintOnce(Platform& platform) {
  Console& console = platform.console;
  platform.printer.SetWidth(kLabelPrinterWidth);
  ShowPrintScreen(platform);
  PrintRun run;
  run.definition = AskLabelDefinition(console);
  OfferAlignmentTest(platform, run.definition);
  ChosenList list = AskList(platform);
  const int64_t highest = list.extent.highest;
  run.label_file_name = list.name;
  std::optional<KeyList> key_list = AskKeyList(platform, list.extent);
  if (key_list) run.key_list = &*key_list;

  Start start = AskStart(console, highest, run.key_list);
  if (highest <= 0) {
    ShowNoLabels(platform, list.file);
    return false;
  }
  run.current = start.current;
  run.last = AskLast(console, highest, run.current);

  console.WriteLine(" ");
  console.WriteLine("LABEL RECORDS TO PRINT = " + PlainNumber(static_cast<double>(run.last - run.current)));
  console.WriteLine(" ");
  // A list that lacks a record the run prints stops here, with no half-printed run on the
  // stock; the records are read as the run goes.
  run.label_file = &list.file;
  ExpectRunRecords(run, list.file);
  RunPrintLoop(platform, run);
  platform.printer.EndJob();

  console.WriteLine(" ");
  std::string again =
      AskLine(console, "DO YOU WANT TO PRINT AGAIN Y OR N ", PromptForm::kPlain, AfterAnswer::kStayOnLine);
  list.file.Close();
  return IsYes(again);
}

}  // namespace

int RunLabprint(Platform& platform, const std::vector<std::string>&) {
  while (PrintOnce(platform)) {
  }
  platform.launcher.Start(kMenuProgram, {});
  return 0;
}

}  // namespace labels
