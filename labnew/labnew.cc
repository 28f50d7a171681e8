/*
 * Runs the dialogue that makes label files: instructions, a key press, a name, then a listing of
 * drive B. Opening the file is what creates it; nothing is written to it. The pass repeats while
 * the closing question is answered yes, and the menu is started once afterwards.
 */
#include "labnew/labnew.h"

#include <string_view>

#include "core/files/label_file.h"
#include "core/ui/dialogue.h"

namespace labels {
namespace {

constexpr std::string_view kNameHelp[] = {
    " CHOOSE A LABEL FILE NAME IN THIS FORMAT===> LAB.NNN",
    "",
    " WHERE NNN IS 000 THRU 011",
    "",
    " EXAMPLES: LAB.000",
    "           LAB.001",
    "           LAB.002",
    " ETC. THRU LAB.011",
    "",
};

void CreateOneFile(Platform& platform) {
  Console& console = platform.console;
  StartScreen(console);
  console.WriteLine("ENTER THE LABEL FILE DISKETTE IN DRIVE B ");
  console.WriteLine(" ");
  console.WriteLine("ENTER ANY KEY TO CONTINUE ");
  console.WriteLine(" ");
  WaitForKey(console);
  for (std::string_view line : kNameHelp) console.WriteLine(line);

  std::string name = AskText(console, "ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED ", PromptForm::kPlain);
  // The random-access open creates a missing file empty and leaves an existing one as it is.
  LabelFile file = LabelFile::OpenOrCreate(platform.drives, "B:" + name);
  console.WriteLine(" ");
  // Listed while the new file is still open, so it already shows up, with its size of 0.
  ShowDriveListing(console, platform.drives, 'B');
  file.Close();
  console.WriteLine(" ");
}

}  // namespace

int RunLabnew(Platform& platform, const std::vector<std::string>&) {
  do {
    CreateOneFile(platform);
  } while (IsYes(AskText(platform.console, "DO YOU WANT TO DO ANOTHER Y OR N ", PromptForm::kQuestion)));
  // Reached only when every pass has ended normally; an exception from a drive operation skips it.
  platform.launcher.Start(kMenuProgram, {});
  return 0;
}

}  // namespace labels
