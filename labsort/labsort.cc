#include "labsort/labsort.h"

#include "core/files/checked_counter_name.h"
#include "core/files/key_file.h"
#include "core/files/label_file_reader.h"
#include "core/files/list_extent.h"
#include "core/ui/dialogue.h"
#include "labsort/zip_table.h"

namespace labels {

int RunLabsort(Platform& platform, const std::vector<std::string>&) {
  Console& console = platform.console;
  StartScreen(console);
  console.NewLine();
  std::string answer =
      AskLine(console, "ENTER THE LABEL FILE NAME (B: IS ASSUMED SO DON'T ENTER DRIVE) ", PromptForm::kPlain);
  std::string label_file_name = "B:" + answer;
  LabelFileReader label_file = LabelFileReader::OpenForUse(platform.drives, label_file_name);
  std::string counter_name = CheckedCounterName(answer);
  ListExtent extent = ReadListExtent(platform.drives, counter_name, label_file);
  if (!extent.note.empty()) console.WriteLine(extent.note);
  const int64_t highest = extent.highest;

  console.NewLine();
  std::string drive = AskText(console, "WHICH DRIVE DO YOU WANT TO SORTED ZIP CODES TO GO (JUST ENTER THE LETTER) ",
                              PromptForm::kPlain);
  // Made now, so a drive that cannot take it fails before any zip is read; the old key file
  // stays until the new one is complete, so a reader, a run that stops part way or another
  // sort at the same time never leaves a part of one.
  std::unique_ptr<File> key_file = platform.drives.Open(KeyFileName(drive), OpenMode::kReplace);

  console.NewLine();
  console.Beep();
  console.WriteLine("STARTING TO READ THE ZIPS FROM B INTO MEMORY ");
  console.NewLine();
  const std::vector<uint64_t> zips = labsort::LoadZipKeys(label_file, highest);
  console.Beep();
  console.WriteLine("FINISHED READING THE ZIP CODES INTO MEMORY");
  console.NewLine();

  console.WriteLine("NOW STARTING THE SORT " + platform.clock.Time());
  console.WriteLine(" ");
  const std::vector<int32_t> order = labsort::RecordsInZipOrder(zips);
  console.Beep();
  console.WriteLine("DONE SORTING " + platform.clock.Time());
  console.NewLine();

  WriteKeyLines(*key_file, order);
  key_file->Close();
  console.Beep();
  console.Write("DONE WRITING THE SRTLAB.KEY FILE TO " + drive);
  label_file.Close();
  console.WriteLine(" ");

  WaitAnyKey(console);
  platform.launcher.Start(kMenuProgram, {});
  return 0;
}

}  // namespace labels
