/*
 * Plays typed keys into the setup screen on a test console and checks the rows it shows, the
 * programs it runs and the text it saves. ShowSetupScreen returns only when the keys lead it out,
 * so rows are looked at by steps queued with Then among the keys, while the host's records are
 * checked after the call. Each script therefore has to end by leaving the screen, with Escape at
 * the list of settings or a key after a failure. The calibration tests go in by the same screen,
 * with the letter C.
 */
#include "labels/setup_screen.h"

#include <gtest/gtest.h>

#include "labels/print_jobs_fixture.h"

namespace labels {
namespace {

using testing::FakeMenuHost;
using testing::TestPlatform;

// Two or more blanks end each name, which is what SheetName cuts at. Two of the lines hold "516",
// so the choice of "b" has to find the second match.
constexpr char kSheets[] =
    "Avery 5160               US Letter   30 labels  Address labels\n"
    "Avery 5161               US Letter   20 labels  Address labels\n"
    "Avery L7163              A4          14 labels  Address labels\n";

// Every case starts from a file with only a comment in it, which must still be there after the
// save.
TEST(SetupScreenTest, EachSettingIsSavedAsItIsAnsweredAndTheRestOfTheFileStays) {
  struct Case {
    std::string keys;
    std::vector<ProgramRun> runs;
    std::string file;  // after the keys, from "# mine\n"
    // The first program run, or empty when the setting needs none.
    std::vector<std::string> argv;
  } cases[] = {
      {"PS<Enter>", {}, "# mine\n", {}},
      {"PD<Enter>/srv/jobs<Enter>", {}, "# mine\nprinter = pdf:/srv/jobs\n", {}},
      {"pp<Enter>lp -o raw<Enter>", {}, "# mine\nprinter = |lp -o raw\n", {}},
      {"PC<Enter>b",
       {{0, "front\nback\nnot a queue!\n"}},
       "# mine\nprinter = |labpdf | lp -d back -o print-scaling=none\n",
       {"lpstat", "-e"}},
      {"S516<Enter>b", {{0, kSheets}}, "# mine\nsheet = Avery 5161\n", {"labpdf", "--list-sheets"}},
      {"S<Enter>", {}, "# mine\n", {}},
      {"AA4<Enter>", {}, "# mine\npaper = a4\n", {}},
      {"Edl<Enter>", {}, "# mine\nenvelope = DL\n", {}},
      {"RACME INC<Enter>1 MAIN ST<Enter><Enter>", {}, "# mine\nreturn_address = ACME INC\\n1 MAIN ST\n", {}},
      {"B040<Enter>123456<Enter>", {}, "# mine\nimb = 040,123456\n", {}},
      {"B04<Enter>123456<Enter>040<Enter>123456789<Enter>", {}, "# mine\nimb = 040,123456789\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestPlatform t;
    FakeMenuHost host;
    host.settings_ = "# mine\n";
    host.runs_ = c.runs;
    // The last row shows the line as the file holds it, to be typed there again.
    t.console.Keys(c.keys).Then([&] {
      // Skips the 7 characters of "# mine\n" and drops the last line break when anything follows:
      // "# mine\npaper = a4\n" has 18 characters, so 10 are kept, "paper = a4". A file with
      // nothing more gives an empty line and no length below zero.
      std::string line = c.file.substr(7, c.file.size() - 7 - (c.file.size() > 7 ? 1 : 0));
      if (line.empty()) {
        // An empty answer has no line to show, so the screen names the file it was removed from.
        EXPECT_TRUE(t.console.Row(25).ends_with(" removed from /config/labels/settings.conf")) << t.console.Row(25);
      } else {
        EXPECT_EQ(t.console.Row(25), line);
      }
    });
    // Queued after the check, so the screen is looked at while it still shows the result of the
    // save.
    t.console.Keys("<Esc>");
    ShowSetupScreen(t.platform, host);
    EXPECT_EQ(host.settings_, c.file);
    // One write also proves that the barcode refused at first, "04", was never saved.
    EXPECT_EQ(host.writes_, 1);
    EXPECT_EQ(host.argvs_.empty() ? std::vector<std::string>{} : host.argvs_[0], c.argv);
  }
}

// Each script breaks off at a different question, some after earlier answers, which must be
// dropped too.
TEST(SetupScreenTest, EscapeOutOfEveryQuestionSavesNothing) {
  const std::string escapes[] = {
      "P<Esc>", "PD<Enter><Esc>", "PP<Enter><Esc>",    "S<Esc>", "S5160<Enter><Esc>", "A<Esc>",
      "E<Esc>", "R<Esc>",         "RACME<Enter><Esc>", "B<Esc>", "B040<Enter><Esc>",
  };
  for (const std::string& keys : escapes) {
    SCOPED_TRACE(keys);
    TestPlatform t;
    FakeMenuHost host;
    // Only the script that gets as far as the list of sheets uses this run.
    host.runs_ = {{0, kSheets}};
    // One Escape must lead from any question straight back to the list, not to the question before
    // it.
    t.console.Keys(keys).Then(
        [&] { EXPECT_EQ(t.console.Row(23), "PRESS THE LETTER OF A SETTING TO CHANGE IT, OR ESC TO GO BACK"); });
    t.console.Keys("<Esc>");
    ShowSetupScreen(t.platform, host);
    EXPECT_EQ(host.writes_, 0);
  }
}

TEST(SetupScreenTest, ShowsTheSavedValuesAndWhereTheEnvironmentOverridesThem) {
  TestPlatform t;
  FakeMenuHost host;
  // The doubled backslash puts a backslash and an n in the file's text, as the file keeps a line
  // break; the screen shows it as " / ".
  host.settings_ = "sheet = Avery 5160\nreturn_address = ACME\\nMAIN ST\n";
  host.environment_["LABELS_SHEET"] = "avery l7163";
  host.environment_["LABELS_PRINTER"] = "|cat >> /var/spool/front-desk/jobs.prn";
  // With "(LABELS_PAPER GIVES " and the closing bracket this is 94 characters. Only 73 fit, so the
  // last 70 stay after the dots, starting at "/paper".
  host.environment_["LABELS_PAPER"] = "/the/paper/of/the/front/desk/in/a/folder/whose/name/is/long/and/longer/a4";
  // Queued before any key, so it sees the screen as first drawn.
  t.console.Then([&] {
    EXPECT_EQ(t.console.Row(3), "SETTINGS IN /config/labels/settings.conf");
    // The value that holds is seen whole under the file's, or its end when it is too long.
    EXPECT_EQ(t.console.Row(5), "  P   PRINTER         (THE SPOOL FOLDER LPT1 OF THE HOME)");
    EXPECT_EQ(t.console.Row(6), "      (LABELS_PRINTER GIVES |cat >> /var/spool/front-desk/jobs.prn)");
    EXPECT_EQ(t.console.Row(7), "  S   SHEET           Avery 5160");
    EXPECT_EQ(t.console.Row(8), "      (LABELS_SHEET GIVES avery l7163)");
    EXPECT_EQ(t.console.Row(9), "  A   PAPER           (THE MACHINE'S PAPER)");
    EXPECT_EQ(t.console.Row(10), "      .../paper/of/the/front/desk/in/a/folder/whose/name/is/long/and/longer/a4)");
    EXPECT_EQ(t.console.Row(13), "  R   RETURN ADDRESS  ACME / MAIN ST");
  });
  t.console.Keys("<Esc>");
  ShowSetupScreen(t.platform, host);
}

TEST(SetupScreenTest, ASettingsFileThatCannotBeReadIsShownOnTheLastRowAndNothingIsWritten) {
  TestPlatform t;
  FakeMenuHost host;
  // Makes every read of the settings throw, so the screen never gets to its list.
  host.settings_failure_ = Failure(FailureKind::kBadFileName, "/config/labels/settings.conf", "not a plain file");
  t.console.Then([&] {
    EXPECT_EQ(t.console.Row(25), "BAD FILE NAME: /config/labels/settings.conf: not a plain file (ERROR 64)");
    EXPECT_EQ(t.console.screen().At(25, 1), (Cell{'B', kBrightWhite, kRed}));
  });
  // Any key leaves after the failure, so no Escape follows.
  t.console.Keys("x");
  ShowSetupScreen(t.platform, host);
  EXPECT_EQ(host.writes_, 0);
}

}  // namespace
}  // namespace labels

namespace labels {
namespace {

using Argv = std::vector<std::string>;

// A folder of PDFs receives the pages itself and nothing is printed; for a queue the pages go to
// the home folder and each is sent with lp, using the options of the printer setting without its
// labpdf stage.
TEST(CalibrationTest, ThePageIsMadeTheOffsetsSavedAndTheCheckPageMadeWithTheProfile) {
  struct Case {
    std::string printer;
    std::vector<Argv> argvs;
  } cases[] = {
      {"pdf:/srv/pages",
       {{"labpdf", "--calibration", "--sheet", "Avery 5160", "-o", "/srv/pages/CALIBRATION-laser.PDF"},
        {"labpdf", "--offset", "0.1,-2mm", "--save-calibration", "laser"},
        {"labpdf", "--calibration", "--sheet", "Avery 5160", "-o", "/srv/pages/CALIBRATION-laser-CHECK.PDF",
         "--profile", "laser"}}},
      {"|labpdf | lp -d front -o print-scaling=none",
       {{"labpdf", "--calibration", "--sheet", "Avery 5160", "-o", "/home/op/CALIBRATION-laser.PDF"},
        {"lp", "-d", "front", "-o", "print-scaling=none", "/home/op/CALIBRATION-laser.PDF"},
        {"labpdf", "--offset", "0.1,-2mm", "--save-calibration", "laser"},
        {"labpdf", "--calibration", "--sheet", "Avery 5160", "-o", "/home/op/CALIBRATION-laser-CHECK.PDF", "--profile",
         "laser"},
        {"lp", "-d", "front", "-o", "print-scaling=none", "/home/op/CALIBRATION-laser-CHECK.PDF"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    TestPlatform t;
    FakeMenuHost host;
    host.settings_ = "sheet = Avery 5160\nprinter = " + c.printer + "\n";
    // C opens the calibration, the name with a blank is refused with a beep, and the second name
    // is taken.
    t.console.Keys("Cla ser<Enter>laser<Enter>").Then([&] {
      EXPECT_NE(t.console.Row(3).find("THE PAGE IS "), std::string::npos) << t.console.Row(3);
      EXPECT_EQ(t.console.Row(23), "MOVE EVERY PAGE RIGHT BY (IN OR MM; NEGATIVE: LEFT)?");
    });
    // The two offsets reach labpdf as one argument, "0.1,-2mm". The last Escape leaves the list of
    // settings.
    t.console.Keys("0.1<Enter>-2mm<Enter>y<Enter><Esc>");
    ShowSetupScreen(t.platform, host);
    EXPECT_EQ(host.argvs_, c.argvs);
    EXPECT_EQ(host.settings_, "sheet = Avery 5160\nprinter = " + c.printer + "\nprofile = laser\n");
    EXPECT_EQ(t.console.beeps_, 1);  // "la ser" is no printer's name
  }
}

// The scripts stop at each question in turn, one of them after the offset "x". The second half has
// no sheet set and must stop before any program is run.
TEST(CalibrationTest, EscapeOrNoSheetSavesNoProfile) {
  for (const char* keys : {"C<Esc>", "Claser<Enter><Esc>", "Claser<Enter>1<Enter><Esc>",
                           "Claser<Enter>1<Enter>1<Enter><Esc>", "Claser<Enter>1<Enter>x<Enter><Esc>"}) {
    SCOPED_TRACE(keys);
    TestPlatform t;
    FakeMenuHost host;
    host.settings_ = "sheet = Avery 5160\n";
    // The script's own Escape leaves the calibration, the added one the setup screen.
    t.console.Keys(std::string(keys) + "<Esc>");
    ShowSetupScreen(t.platform, host);
    EXPECT_EQ(host.writes_, 0);
  }
  TestPlatform t;
  FakeMenuHost host;
  t.console.Keys("C").Then([&] {
    EXPECT_EQ(t.console.Row(22), "CHOOSE THE SHEET FIRST: THE CALIBRATION PAGE IS DRAWN ON IT. PRESS ANY KEY");
  });
  // The blank answers the message, and Escape then leaves the list.
  t.console.Keys(" <Esc>");
  ShowSetupScreen(t.platform, host);
  EXPECT_TRUE(host.argvs_.empty());
}

}  // namespace
}  // namespace labels
