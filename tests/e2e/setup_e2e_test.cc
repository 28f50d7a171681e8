// The menu's setup in a real terminal, and its settings file read back by the programs: the
// sheet labpdf puts a calibration page on, the printer labprint prints to, the drive lablist
// finds records on; an environment setting beats the file; a file that cannot be read fails
// clearly and is not written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

namespace fs = std::filesystem;

// RunProgram points XDG_CONFIG_HOME at the same config folder, so a program run outside the
// terminal reads the file that the session's menu wrote.
std::string SettingsFile(const TmuxSession& session) { return session.folder() + "/config/labels/settings.conf"; }

// Replaces the whole file. The stream is a temporary, closed at the end of its statement, so the
// text is written out before a test goes on to start a program.
void WriteSettings(const TmuxSession& session, const std::string& text) {
  fs::create_directories(session.folder() + "/config/labels");
  std::ofstream(SettingsFile(session)) << text;
}

// Runs a built program with the session's settings folder and home; its output in out.
int RunProgram(const TmuxSession& session, const std::string& args, std::string& out) {
  std::string output = session.folder() + "/run.out";
  // The quote opened before the program folder is closed inside args, so args must begin with the
  // program's name and a quote: "lablist' find soren" becomes '<folder>/lablist' find soren.
  // Standard error goes to the same file as the output, so a failed check can print both.
  std::string command = "XDG_CONFIG_HOME='" + session.folder() + "/config' LABELS_HOME='" + session.home() + "' '" +
                        ProgramFolder() + "/" + args + " >'" + output + "' 2>&1";
  int status = std::system(command.c_str());
  out = testing::ReadTestData(output);
  // std::system gives a wait status, not an exit code; -1 stands for a program that did not end by
  // itself, such as one killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Record(const char* last, const char* zip) {
  return std::string(testing::MakeRecord({.last = last, .zip = zip}).bytes());
}

// Follows one choice from the screen to the file and on to another program. The sheet's full name
// is read off the screen, not written here, so the test holds for whatever name the list gives the
// first match.
TEST(SetupE2eTest, TheSheetChosenOnTheScreenIsSavedAndLabpdfPutsItsPageOnIt) {
  TmuxSession session(SessionOptions{.environment = {{"LABELS_SHEET", ""}}});
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("u");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF A SETTING TO CHANGE IT"));
  session.Type("s");
  ASSERT_TRUE(session.WaitFor("PART OF THE SHEET'S NAME"));
  session.Type("l7163");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF YOUR CHOICE"));
  EXPECT_EQ(session.Row(25), "labpdf --list-sheets");
  std::string first = session.Row(5);
  ASSERT_EQ(first.rfind("A   ", 0), 0u) << session.Screen();
  // The name starts after "A   " (4 characters) and runs to the first double blank, so single
  // blanks inside it are kept. Without a double blank the rest of the row is taken. The check
  // above must come first, since substr(4) throws on a shorter row.
  std::string name = first.substr(4, first.find("  ", 4) - 4);
  session.Type("a");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF A SETTING TO CHANGE IT"));
  EXPECT_EQ(session.Row(25), "sheet = " + name);
  EXPECT_EQ(session.Row(7), "  S   SHEET           " + name);
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(testing::ReadTestData(SettingsFile(session)), "sheet = " + name + "\n");

  std::string out;
  // The command names no sheet, so the page size has to come from the saved file. A4 is 210 mm
  // wide, 210 / 25.4 * 72 = 595.27 points; US Letter would be 612.
  ASSERT_EQ(RunProgram(session, "labpdf' --calibration -o '" + session.folder() + "/page.pdf'", out), 0) << out;
  std::string pdf = testing::ReadTestData(session.folder() + "/page.pdf");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.27"), std::string::npos) << "not on A4";
}

TEST(SetupE2eTest, TheLastRowShowsTheSavedLineAsTheFileHoldsIt) {
  TmuxSession session(SessionOptions{.environment = {{"LABELS_RETURN_ADDRESS", ""}}});
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("u");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF A SETTING TO CHANGE IT"));
  session.Type("r");
  // The empty fourth answer is the Enter alone that ends the address; without it the setup would
  // go on asking and save nothing.
  for (const char* line : {"ACME INC", "1 MAIN ST", "SPRINGFIELD IL 62704", ""}) {
    ASSERT_TRUE(session.WaitFor("(ENTER ALONE ENDS IT)?"));
    session.Type(line);
    session.Press("Enter");
  }
  // The \\n is a backslash and an n, two characters: the three address lines are kept as one line
  // of the file, and row 25 shows that same spelling.
  const std::string saved = "return_address = ACME INC\\n1 MAIN ST\\nSPRINGFIELD IL 62704";
  ASSERT_TRUE(session.WaitForRow(25, saved));
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(testing::ReadTestData(SettingsFile(session)), saved + "\n");
}

TEST(SetupE2eTest, LabprintAndLablistReadTheFileAndTheEnvironmentBeatsIt) {
  // Declared outside the loop, so both passes share the drive folder and the place of the print
  // files.
  testing::TempDir outside;
  fs::create_directories(outside.path() + "/stick");
  std::ofstream(outside.path() + "/stick/LAB.000") << Record("SOREN", "62704") << Record("BAKER", "06010");
  // The explicit length of 2 keeps the zero byte; a plain literal would end before it and leave a
  // counter of one byte.
  std::ofstream(outside.path() + "/stick/000") << std::string("\x03\x00", 2);
  for (bool environment : {false, true}) {
    SCOPED_TRACE(environment ? "LABELS_PRINTER set" : "the file's printer");
    TmuxSession session(SessionOptions{
        .environment = {{"LABELS_PRINTER", environment ? outside.path() + "/env.prn" : ""}, {"LABELS_DRIVE_B", ""}}});
    WriteSettings(session,
                  "# the office\nprinter = " + outside.path() + "/file.prn\ndrive_b = " + outside.path() + "/stick\n");
    std::string out;
    // Only drive_b in the settings file leads to the stick folder, so finding SOREN shows that the
    // file was read.
    EXPECT_EQ(RunProgram(session, "lablist' find soren", out), 0);
    EXPECT_NE(out.find("SOREN"), std::string::npos) << out;

    ASSERT_TRUE(session.Start("labprint"));
    ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
    // The answers are typed without waiting for each prompt, so their order must match labprint's
    // questions: definition, alignment, list, sorting by zip, first label, last label (Enter
    // alone).
    for (const char* answer : {"ABC", "N", "LAB.000", "N", "1", ""}) {
      session.Type(answer);
      session.Press("Enter");
    }
    ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
    session.Type("N");
    session.Press("Enter");
    // After the last answer labprint gives way to the menu, which needs its own x before the
    // session can end.
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    session.Type("x");
    ASSERT_TRUE(session.WaitForExit());
    std::string printed = outside.path() + (environment ? "/env.prn" : "/file.prn");
    std::string other = outside.path() + (environment ? "/file.prn" : "/env.prn");
    EXPECT_NE(testing::ReadTestData(printed).find("SOREN"), std::string::npos);
    EXPECT_FALSE(fs::exists(other));
    // The next pass expects this pass's file not to exist, so a file.prn left from the first pass
    // would fail the second.
    fs::remove(printed);
  }
}

// The value that holds is shown whole under the file's, however long the file's is.
TEST(SetupE2eTest, TheScreenShowsTheEnvironmentsValueWhole) {
  // Row 6 comes to 77 characters with this value: 28 before it, 48 of its own and the closing
  // bracket. A longer one may not fit on a single row of an 80-column screen, and the exact match
  // below would then fail.
  std::string piped = "|labpdf | lp -d front-desk -o print-scaling=none";
  TmuxSession session(SessionOptions{.environment = {{"LABELS_PRINTER", piped}}});
  WriteSettings(session, "printer = pdf:/srv/labels/the-pdfs-of-the-front-desk\n");
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("u");
  ASSERT_TRUE(session.WaitFor("SETTINGS IN"));
  EXPECT_EQ(session.Row(5), "  P   PRINTER         pdf:/srv/labels/the-pdfs-of-the-front-desk");
  EXPECT_EQ(session.Row(6), "      (LABELS_PRINTER GIVES " + piped + ")");
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
}

// The printer is a pdf: folder, so both pages can be checked as files. The dialogue runs in a
// fixed order: profile name, first page, two offsets, check page, then the Y that brings back the
// settings screen.
TEST(SetupE2eTest, TheCalibrationPageIsMadeTheOffsetsSavedAndTheCheckPageMadeWithTheProfile) {
  testing::TempDir pages;
  TmuxSession session(SessionOptions{.environment = {{"LABELS_SHEET", ""}, {"LABELS_PRINTER", ""}}});
  WriteSettings(session, "sheet = Avery 5160\nprinter = pdf:" + pages.path() + "\n");
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("u");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF A SETTING TO CHANGE IT"));
  session.Type("c");
  ASSERT_TRUE(session.WaitFor("THE PRINTER'S NAME FOR ITS PROFILE"));
  session.Type("laser");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForRow(23, "MOVE EVERY PAGE RIGHT BY (IN OR MM; NEGATIVE: LEFT)?"));
  EXPECT_EQ(session.Row(3), "THE PAGE IS " + pages.path() + "/CALIBRATION-laser.PDF");
  EXPECT_TRUE(fs::exists(pages.path() + "/CALIBRATION-laser.PDF"));
  // One offset is given bare and one in millimetres, the second negative; the profile must keep
  // both as typed, "0.1,-2mm".
  session.Type("0.1");
  session.Press("Enter");
  session.Type("-2mm");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitForRow(23, "IS IT RIGHT NOW Y OR N?"));
  EXPECT_TRUE(fs::exists(pages.path() + "/CALIBRATION-laser-CHECK.PDF"));
  session.Type("y");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF A SETTING TO CHANGE IT"));
  EXPECT_EQ(session.Row(17), "  C   CALIBRATION     laser");
  session.Press("Escape");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForExit());
  // The two lines written at the start must survive unchanged with the profile's name added after
  // them; the offsets themselves go to printers.conf.
  EXPECT_EQ(testing::ReadTestData(SettingsFile(session)),
            "sheet = Avery 5160\nprinter = pdf:" + pages.path() + "\nprofile = laser\n");
  std::string profiles = testing::ReadTestData(session.folder() + "/config/labels/printers.conf");
  EXPECT_NE(profiles.find("[laser]"), std::string::npos) << profiles;
  EXPECT_NE(profiles.find("offset = 0.1,-2mm"), std::string::npos) << profiles;
}

// The printer is the file's, so the menu reads the file as it starts.
SessionOptions SettingsFromTheFile() { return SessionOptions{.environment = {{"LABELS_PRINTER", ""}}}; }

// Maps each name in the settings folder to its file type and, for a link, its target. Comparing
// two such maps shows an entry added, removed or replaced by another kind, but not a change of
// contents. The type numbers are the library's own and serve only for comparison.
std::map<std::string, std::string> ConfigFolder(const TmuxSession& session) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(session.folder() + "/config/labels")) {
    // The link itself is examined, not what it points to; following it would lose the target of a
    // dangling link and fail on one that leads to itself.
    fs::file_status status = entry.symlink_status();
    entries[entry.path().filename().string()] =
        std::to_string(static_cast<int>(status.type())) +
        (fs::is_symlink(status) ? " -> " + fs::read_symlink(entry.path()).string() : "");
  }
  return entries;
}

TEST(SetupE2eTest, ASettingsFileThatIsUnreadableALinkOrAFolderFailsOnRow25AndChangesNothing) {
  struct Case {
    const char* what;
    // Returns void because gtest's ASSERT macros, used in the fifo case, need a function without a
    // result. Such a failure leaves only the lambda, not the test.
    std::function<void(const std::string& path)> make;
    std::string_view kind;
    std::string_view end;  // of row 25
  };
  // Link targets are relative to the link's own folder: "gone.conf" is missing there, and
  // "settings.conf" is the link itself. The fifo has no writer, so a program that simply opened it
  // to read would hang instead of failing.
  const Case cases[] = {
      {"folder", [](const std::string& path) { fs::create_directory(path); },
       "BAD FILE NAME: ", "settings.conf: not a plain file (ERROR 64)"},
      {"dangling link", [](const std::string& path) { fs::create_symlink("gone.conf", path); },
       "FILE NOT FOUND: ", "settings.conf: a dangling link (ERROR 53)"},
      {"link to itself", [](const std::string& path) { fs::create_symlink("settings.conf", path); },
       "BAD FILE NAME: ", "settings.conf: cannot read (ERROR 64)"},
      {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "BAD FILE NAME: ", "settings.conf: not a plain file (ERROR 64)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxSession session(SettingsFromTheFile());
    fs::create_directories(session.folder() + "/config/labels");
    c.make(SettingsFile(session));
    std::map<std::string, std::string> before = ConfigFolder(session);
    ASSERT_TRUE(session.Start("labels"));
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8")) << session.Stderr();
    std::string row = session.Row(25);
    // Only the two ends of the row are compared, since the text between them may vary with the
    // session's folder.
    EXPECT_EQ(row.rfind(c.kind, 0), 0u) << row;
    EXPECT_TRUE(row.ends_with(c.end)) << row;
    EXPECT_EQ(session.CellAt(25, 1).bg, 4);
    session.Type("u");
    ASSERT_TRUE(session.WaitFor("THE SETTINGS CANNOT BE READ"));
    EXPECT_TRUE(session.Row(25).ends_with(c.end)) << session.Row(25);
    // The first x leaves the setup's failure screen for the menu, the second leaves the menu. A
    // bad settings file is no reason for a failing exit status.
    session.Type("x");
    ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
    session.Type("x");
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.Exit().status, 0);
    EXPECT_EQ(ConfigFolder(session), before);
  }
}

TEST(SetupE2eTest, ASettingsFileThatIsALinkToAPlainFileIsFollowed) {
  TmuxSession session(SettingsFromTheFile());
  fs::create_directories(session.folder() + "/config/labels");
  std::ofstream(session.folder() + "/office.conf") << "printer = " << session.folder() << "/office.prn\n";
  // The target is resolved from config/labels, so two steps up reach the session's folder, where
  // office.conf was written.
  fs::create_symlink("../../office.conf", SettingsFile(session));
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8")) << session.Stderr();
  // An empty row 25 means the menu read the file through the link without an error; the printer
  // shown on row 5 then proves that it was office.conf.
  EXPECT_EQ(session.Row(25), "");
  session.Type("u");
  ASSERT_TRUE(session.WaitFor("PRESS THE LETTER OF A SETTING TO CHANGE IT"));
  EXPECT_EQ(session.Row(5), "  P   PRINTER         " + session.folder() + "/office.prn");
}

}  // namespace
}  // namespace labels::e2e
