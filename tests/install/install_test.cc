// `cmake --install` of this build into a scratch prefix: what it puts there, and the
// installed suite at work with nothing but PATH to find it.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/faulty_drives.h"
#include "tests/e2e/tmux_session.h"
#include "tests/install/command.h"
#include "tests/install/man_page.h"

namespace labels::install {
namespace {

namespace fs = std::filesystem;

// The files under folder, as paths relative to it.
std::set<std::string> FilesUnder(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Paths are cut to the part below folder, so <prefix>/bin/labels becomes "bin/labels" and the
    // sets do not depend on where the scratch prefix lies. Folders themselves are not listed.
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

// Installs once for the suite and keeps the command's result, which SetUp checks before each test.
// Test bodies can therefore take the prefix and its bin folder as present.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new testing::TempDir;
    // --prefix overrides the prefix chosen at configure time, so nothing has to be configured
    // again for the scratch folder.
    installed_ = RunCommand({LABELS_CMAKE, "--install", LABELS_BUILD_DIR, "--prefix", prefix_->path()});
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err; }

  static std::string Prefix() { return prefix_->path(); }
  // Reads the names from the installed bin folder, so the tests that loop over them cover a new
  // program without being changed.
  static std::set<std::string> Programs() {
    std::set<std::string> programs;
    for (const auto& entry : fs::directory_iterator(Prefix() + "/bin")) programs.insert(entry.path().filename());
    return programs;
  }

  static testing::TempDir* prefix_;
  static CommandResult installed_;
};

testing::TempDir* InstallTest::prefix_ = nullptr;
CommandResult InstallTest::installed_;

TEST_F(InstallTest, PutsTheProgramsTheirPagesAndTheGuideUnderThePrefix) {
  std::set<std::string> expected = {"share/man/man5/labels.5.gz", "share/doc/labels/README.md",
                                    "share/doc/labels/copyright", "share/doc/labels/changelog.gz"};
  // The remaining checks are built from what was installed and would not notice a missing program;
  // these names are the ones that must be there.
  for (const char* program : {"labels", "labentry", "labprint", "labreport", "labsort", "labnew"}) {
    EXPECT_TRUE(Programs().count(program)) << program;
  }
  // Every installed program comes with its page, and every page of section 1 is a program's.
  for (const std::string& program : Programs()) {
    expected.insert("bin/" + program);
    expected.insert("share/man/man1/" + program + ".1.gz");
  }
  // Equality of the sets also fails on a stray file, not just on a missing one.
  EXPECT_EQ(FilesUnder(Prefix()), expected);
  for (const std::string& program : Programs()) {
    EXPECT_EQ(fs::status(Prefix() + "/bin/" + program).permissions() & fs::perms::others_exec, fs::perms::others_exec)
        << program;
  }
}

TEST_F(InstallTest, EveryProgramStartsFromThePrefixWithOnlyPathSet) {
  testing::TempDir elsewhere;
  for (const std::string& program : Programs()) {
    SCOPED_TRACE(program);
    // Run from an unrelated folder with a cleared environment, so a program cannot lean on the
    // current folder or on variables of the test's own shell.
    CommandResult version =
        RunCommand({program, "--version"}, {.folder = elsewhere.path(),
                                            .environment = {{"PATH", Prefix() + "/bin:" + kSystemPath}},
                                            .clean_environment = true});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, program + " (label suite) " LABELS_VERSION "\n");
  }
}

TEST_F(InstallTest, ManFindsEveryInstalledPage) {
  for (const ManPage& page : SourcePages()) {
    SCOPED_TRACE(page.name);
    std::string section = std::to_string(page.section);
    // With -w man prints the path of the page it would show. MANPATH replaces the default search
    // path, so a page of the same name on the system is not found instead.
    CommandResult found = RunCommand({"man", "-w", section, page.name},
                                     {.folder = "", .environment = {{"MANPATH", Prefix() + "/share/man"}}});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, Prefix() + "/share/man/man" + section + "/" + page.name + "." + section + ".gz\n");
  }
}

// The menu starts labnew, which starts the menu again: through PATH alone, and, with PATH
// not naming the prefix, from the folder of the running program. The lists go where they
// go by default, under the user's home.
TEST_F(InstallTest, TheMenuAndTheProgramsItStartsFindEachOther) {
  struct Case {
    const char* what;
    std::string command;
    std::string path;
  };
  const Case cases[] = {
      {"by name on PATH", "labels", Prefix() + "/bin:" + kSystemPath},
      {"by its path, PATH without the prefix", Prefix() + "/bin/labels", kSystemPath},
  };
  for (const Case& run : cases) {
    SCOPED_TRACE(run.what);
    // A new home for each case: the list made by the first run cannot satisfy the file check of
    // the second.
    testing::TempDir user;
    e2e::SessionOptions options;
    options.environment = {
        {"PATH", run.path}, {"HOME", user.path()}, {"XDG_DATA_HOME", ""}, {"LABELS_HOME", ""}, {"LABELS_PRINTER", ""}};
    e2e::TmuxSession session(options);
    // Each key is sent only once the prompt it answers is on the screen, so no input arrives
    // before the program is ready for it.
    ASSERT_TRUE(session.StartCommand({run.command}));
    ASSERT_TRUE(session.WaitFor("OR THE LETTER OF YOUR CHOICE"));
    session.Type("n");
    ASSERT_TRUE(session.WaitFor("ENTER THE LABEL FILE DISKETTE IN DRIVE B"));
    session.Type("k");
    ASSERT_TRUE(session.WaitFor("ENTER THE NEW LABEL FILE NAME B: DRIVE IS ASSUMED"));
    session.Type("lab.004");
    session.Press("Enter");
    ASSERT_TRUE(session.WaitFor("DO YOU WANT TO DO ANOTHER Y OR N ?"));
    session.Type("n");
    session.Press("Enter");
    // The same prompt as at the start shows that labnew has found the menu and started it again.
    ASSERT_TRUE(session.WaitFor("OR THE LETTER OF YOUR CHOICE"));
    session.Type("x");
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.Exit().status, 0) << session.Stderr();
    // The name typed as lab.004 is stored in capitals in the folder for drive B. file_size throws
    // if the file is missing, so this checks that the new list exists as well as that it is empty.
    EXPECT_EQ(fs::file_size(user.path() + "/.local/share/labels/B/LAB.004"), 0u);
  }
}

}  // namespace
}  // namespace labels::install
