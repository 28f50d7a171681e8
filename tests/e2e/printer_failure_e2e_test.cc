// labprint and labreport on a printer that fails: a pipe command that ends without taking
// the job, one that fails, and a spool folder that cannot be made. Each ends the program
// with one clear line and the printer's code, on a sane terminal, with the list unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "testing/pdf_words.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

struct BadPrinter {
  std::string setting;  // LABELS_PRINTER
  bool block_spool_folder = false;
};

const BadPrinter kBadPrinters[] = {
    {"|exit 0"},                 // ends at once without reading a byte
    {"|false"},                  // fails
    {"|head -c 10 >/dev/null"},  // takes part of the job and goes
    {"", true},                  // the spool folder LPT1 of the home is a plain file
};

std::string ListBytes() {
  std::string bytes;
  for (const char* name : {"SMITH", "JONES"})
    bytes += testing::MakeRecord(
                 {.last = name, .first = "ANN", .address1 = "1 MAIN ST", .city_state = "BOSTON MA", .zip = "02108"})
                 .bytes();
  return bytes;
}

void Answer(TmuxSession& session, std::string_view text) {
  session.Type(text);
  session.Press("Enter");
}

// The failure a program the menu started shows before it goes back: its rows (bright white
// on red) up to row 25, joined by blanks as they were broken.
std::string FailureRows(TmuxSession& session) {
  int first = 25;
  while (first > 1 && session.CellAt(first - 1, 1).bg == 4) --first;
  std::string joined;
  for (int row = first; row <= 25; ++row) joined += (joined.empty() ? "" : " ") + session.Row(row);
  return joined;
}

// Runs program with the printer set up as bad says and answers its dialogue with answers
// (each awaited prompt, then the answer); checks the way it ended.
void ExpectPrinterFailure(const std::string& program, const BadPrinter& bad,
                          const std::vector<std::pair<std::string, std::string>>& dialogue) {
  SCOPED_TRACE(program + " printing to \"" + bad.setting + "\"");
  SessionOptions options;
  options.environment["LABELS_PRINTER"] = bad.setting;
  TmuxSession session(options);
  session.WriteFile("B:LAB.003", ListBytes());
  session.WriteFile("B:003", EncodeCounterRecord(3));
  if (bad.block_spool_folder) std::ofstream(session.home() + "/LPT1") << "not a folder";
  ASSERT_TRUE(session.StartFromShell(program));
  for (const auto& [prompt, answer] : dialogue) {
    if (session.Screen().find("ENDED") != std::string::npos) break;
    const std::string& wanted = prompt;  // clang 14 cannot capture a structured binding in a lambda
    ASSERT_TRUE(session.WaitUntil(
        [&](const std::string& screen) {
          return screen.find(wanted) != std::string::npos || screen.find("ENDED") != std::string::npos;
        },
        prompt));
    if (session.Screen().find("ENDED") != std::string::npos) break;
    Answer(session, answer);
  }
  ASSERT_TRUE(session.WaitFor("ENDED " + std::to_string(CodeOf(FailureKind::kPrinterFailure)) + " TTY SAME"));
  std::string err = session.Stderr();
  EXPECT_TRUE(err.starts_with(program + ": LPT1: ")) << err;
  EXPECT_TRUE(err.ends_with("(error 25)\n")) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(session.ReadFile("B:LAB.003"), ListBytes());
  EXPECT_EQ(session.ReadFile("B:003"), EncodeCounterRecord(3));
  EXPECT_FALSE(session.Screen().find("PRESS 1 TO 8") != std::string::npos) << "the menu was started";
}

TEST(PrinterFailureE2eTest, LabprintEndsWithThePrintersCode) {
  for (const BadPrinter& bad : kBadPrinters) {
    ExpectPrinterFailure("labprint", bad,
                         {{"LABEL DEFINITION", "ABC"},
                          {"ALIGN THE LABELS", "N"},
                          {"ASSUMED", "LAB.003"},
                          {"SORTED BY ZIP", "N"},
                          {"STARTING LABEL NUMBER", "1"},
                          {"LAST LABEL", ""},
                          {"PRINT AGAIN", "N"}});
  }
}

TEST(PrinterFailureE2eTest, LabreportEndsWithThePrintersCode) {
  for (const BadPrinter& bad : kBadPrinters) {
    ExpectPrinterFailure(
        "labreport", bad,
        {{"FIRST LINE CORRECT", "Y"}, {"COMPANY NAME", "ACME"}, {"ASSUMED", "LAB.003"}, {"F OR S", "F"}});
  }
}

const std::vector<std::pair<std::string, std::string>> kReportDialogue = {
    {"FIRST LINE CORRECT", "Y"}, {"COMPANY NAME", "ACME"}, {"ASSUMED", "LAB.003"}, {"F OR S", "F"}};

// A pipe runs with the suite's own program folder first on PATH: "|labpdf -o FILE" prints
// though PATH has no labpdf.
TEST(PrinterFailureE2eTest, APipeFindsTheSuitesOwnPrograms) {
  SessionOptions options;
  TmuxSession probe;
  std::string pdf = probe.folder() + "/report.pdf";
  options.environment["LABELS_PRINTER"] = "|labpdf -o '" + pdf + "'";
  options.environment["PATH"] = "/usr/bin:/bin";
  TmuxSession session(options);
  session.WriteFile("B:LAB.003", ListBytes());
  session.WriteFile("B:003", EncodeCounterRecord(3));
  ASSERT_TRUE(session.StartFromShell("labreport"));
  for (const auto& [prompt, answer] : kReportDialogue) {
    ASSERT_TRUE(session.WaitFor(prompt));
    Answer(session, answer);
  }
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8")) << session.Stderr();  // the menu, after the job
  EXPECT_FALSE(testing::PdfPageSizes(pdf).empty()) << session.Stderr();
}

// A pipe that fails says why: its command's last line on standard error, and on row 25 of
// a program the menu started, beside the code.
TEST(PrinterFailureE2eTest, APipesOwnMessageIsShownBesideTheCode) {
  for (bool from_menu : {false, true}) {
    SCOPED_TRACE(from_menu ? "started by the menu" : "run alone");
    SessionOptions options;
    options.environment["LABELS_PRINTER"] = "|lpx-none-such -d office";
    if (from_menu) options.environment["LABELS_FROM_MENU"] = "1";
    TmuxSession session(options);
    session.WriteFile("B:LAB.003", ListBytes());
    session.WriteFile("B:003", EncodeCounterRecord(3));
    ASSERT_TRUE(session.StartFromShell("labreport"));
    for (const auto& [prompt, answer] : kReportDialogue) {  // the test line may fail first
      const std::string& wanted = prompt;
      ASSERT_TRUE(session.WaitUntil(
          [&](const std::string& screen) {
            return screen.find(wanted) != std::string::npos || screen.find("ANY KEY FOR") != std::string::npos ||
                   screen.find("ENDED") != std::string::npos;
          },
          prompt));
      std::string screen = session.Screen();
      if (screen.find("ANY KEY FOR") != std::string::npos || screen.find("ENDED") != std::string::npos) break;
      Answer(session, answer);
    }
    if (from_menu) {
      ASSERT_TRUE(session.WaitFor("ANY KEY FOR THE MENU"));
      std::string shown = FailureRows(session);
      EXPECT_TRUE(
          shown.starts_with("labreport: LPT1: printer failure (sh: 1: lpx-none-such: not found (exit status "
                            "127) from |lpx-none-such -d office"))
          << shown;
      EXPECT_TRUE(shown.ends_with(") (error 25)  ANY KEY FOR THE MENU")) << shown;
    } else {
      ASSERT_TRUE(session.WaitFor("ENDED 25 TTY SAME"));
      // The command ends before or after it would take the job: either way its word first.
      std::string err = session.Stderr();
      EXPECT_TRUE(
          err.starts_with("labreport: LPT1: printer failure (sh: 1: lpx-none-such: not found (exit status "
                          "127) from |lpx-none-such -d office"))
          << err;
      EXPECT_TRUE(err.ends_with(") (error 25)\n")) << err;
    }
  }
}

// A folder where the jobs should be appended to a file: the menu shows no last job, and
// labprint's failure is shown whole, its reason too, before the menu comes back.
TEST(PrinterFailureE2eTest, AFolderAsThePrintersFileIsNoLastJobAndItsFailureIsShownWhole) {
  testing::TempDir jobs;
  std::string folder = jobs.path() + "/the-jobs-folder-of-the-front-desk";
  std::filesystem::create_directory(folder);
  TmuxSession session(SessionOptions{.environment = {{"LABELS_PRINTER", folder}}});
  session.WriteFile("B:LAB.003", ListBytes());
  session.WriteFile("B:003", EncodeCounterRecord(3));
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(session.Row(25), "");
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
  for (const char* answer : {"ABC", "N", "LAB.003", "N", "1", ""}) {
    if (session.Screen().find("ANY KEY FOR THE MENU") != std::string::npos) break;
    Answer(session, answer);
  }
  ASSERT_TRUE(session.WaitFor("ANY KEY FOR THE MENU"));
  EXPECT_EQ(FailureRows(session), "labprint: LPT1: printer failure (cannot open " + folder +
                                      ": Is a directory) (error 25)  ANY KEY FOR THE MENU");
  session.Type("q");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  EXPECT_EQ(session.Row(25), "");
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Jobs piped to a command or sent to a CUPS queue leave no file: the menu names no last job,
// and V says where the jobs go.
TEST(PrinterFailureE2eTest, APipeOrACupsQueueIsNoLastJob) {
  for (std::string setting : {"|cat >/dev/null", "cups:front-desk"}) {
    SCOPED_TRACE(setting);
    TmuxSession session(SessionOptions{.environment = {{"LABELS_PRINTER", setting}}});
    ASSERT_TRUE(session.Start("labels"));
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    EXPECT_EQ(session.Row(25), "");
    session.Type("v");
    EXPECT_TRUE(session.WaitFor("THE JOBS GO TO " + setting + ": THERE IS NO FILE TO SHOW"));
    EXPECT_EQ(session.Row(25), "");
    session.Type("x");
    ASSERT_TRUE(session.WaitForExit());
  }
}

}  // namespace
}  // namespace labels::e2e
