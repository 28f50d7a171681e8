// The Debian package, built by cpack from a clean build of the sources: its file list and
// its fields, and the suite unpacked from it into a scratch root (dpkg -x) at work there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "testing/faulty_drives.h"
#include "tests/install/command.h"
#include "tests/install/man_page.h"

namespace labels::install {
namespace {

namespace fs = std::filesystem;

// Holds one package for the whole suite: the .deb itself in deb_ and its unpacked tree under
// Root(). The tests only read these, so they can run in any order.
class DebianPackageTest : public ::testing::Test {
 protected:
  // Configure, build and package once for all the tests; the first step that fails is kept.
  static void SetUpTestSuite() {
    work_ = new testing::TempDir;
    const std::string build = work_->path() + "/build";
    // Each step needs the one before it: configuring writes the build folder and its
    // CPackConfig.cmake, building fills it, and cpack packs the result. Static linking is turned
    // off explicitly because cpack refuses to package a static build.
    const std::vector<std::vector<std::string>> steps = {
        {LABELS_CMAKE, "-S", LABELS_SOURCE_DIR, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DLABELS_TESTS=OFF",
         "-DLABELS_STATIC_PROGRAMS=OFF"},
        {LABELS_CMAKE, "--build", build, "-j", "8"},
        {LABELS_CPACK, "--config", build + "/CPackConfig.cmake", "-B", work_->path() + "/package"},
    };
    for (const auto& step : steps) {
      CommandResult result = RunCommand(step);
      if (result.status != 0) {
        // Both streams go into the message, since a build tool may report its error on either.
        // Returning here leaves deb_ empty and the root unpacked by nobody, and SetUp then stops
        // each test.
        failure_ = step[0] + " " + step[1] + ": " + result.out + result.err;
        return;
      }
    }
    // Looks at the top level of the package folder only; cpack's working folders below it are not
    // searched.
    for (const auto& entry : fs::directory_iterator(work_->path() + "/package")) {
      if (entry.path().extension() == ".deb") deb_ = entry.path().string();
    }
    if (deb_.empty())
      failure_ = "cpack made no .deb";
    else if (CommandResult unpacked = RunCommand({"dpkg", "-x", deb_, Root()}); unpacked.status != 0)
      failure_ = unpacked.err;
  }
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running, so the bodies may rely on deb_ and
  // Root() without checking them, and each test reports the step that failed.
  void SetUp() override { ASSERT_EQ(failure_, ""); }

  static std::string Root() { return work_->path() + "/root"; }
  // Asked for a single field, dpkg-deb prints the bare value and a newline, without the field's
  // name; hence the "\n" at the end of the expected values. A failure is recorded but does not
  // stop the calling test.
  static std::string Field(const std::string& name) {
    CommandResult field = RunCommand({"dpkg-deb", "-f", deb_, name});
    EXPECT_EQ(field.status, 0) << field.err;
    return field.out;
  }

  // A pointer, so that the folder is made and destroyed with the suite and not with the program's
  // static objects.
  static testing::TempDir* work_;
  static std::string deb_;
  static std::string failure_;
};

testing::TempDir* DebianPackageTest::work_ = nullptr;
std::string DebianPackageTest::deb_;
std::string DebianPackageTest::failure_;

TEST_F(DebianPackageTest, HoldsTheProgramsUnderUsrWithTheirPagesAndTheGuide) {
  CommandResult contents = RunCommand({"dpkg-deb", "-c", deb_});
  ASSERT_EQ(contents.status, 0) << contents.err;
  // Lines as "-rwxr-xr-x root/root 96312 2026-12-24 03:40 ./usr/bin/labels".
  std::map<std::string, std::string> files;  // path: mode and owner
  std::istringstream lines(contents.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string mode, owner, size, date, time, path;
    // Splitting at white space makes the sixth word the path. The sample line above becomes
    // files["./usr/bin/labels"] = "-rwxr-xr-x root/root"; size, date and time are read only to get
    // past them, as they change from build to build.
    words >> mode >> owner >> size >> date >> time >> path;
    // Folders have a mode starting with 'd' and are left out, so only the files have to be listed
    // below.
    if (mode[0] != 'd') files[path] = mode + " " + owner;
  }
  std::map<std::string, std::string> expected = {
      {"./usr/share/doc/labels/README.md", "-rw-r--r-- root/root"},
      {"./usr/share/doc/labels/copyright", "-rw-r--r-- root/root"},
      {"./usr/share/doc/labels/changelog.gz", "-rw-r--r-- root/root"},
      {"./usr/share/man/man5/labels.5.gz", "-rw-r--r-- root/root"},
  };
  // The programs are derived from the section 1 pages in the sources: each such page demands both
  // a binary and its compressed page. The section 5 page is already in the list above.
  for (const ManPage& page : SourcePages()) {
    if (page.section != 1) continue;
    expected["./usr/bin/" + page.name] = "-rwxr-xr-x root/root";
    expected["./usr/share/man/man1/" + page.name + ".1.gz"] = "-rw-r--r-- root/root";
  }
  // Comparing whole maps catches a file too many as well as one missing, and a wrong mode or
  // owner.
  EXPECT_EQ(files, expected);
}

TEST_F(DebianPackageTest, NamesItselfAndTheLibrariesTheProgramsNeed) {
  // The expected architecture is asked of dpkg on this machine, so the test is not tied to one;
  // its output ends in a newline just as Field's does.
  CommandResult architecture = RunCommand({"dpkg", "--print-architecture"});
  EXPECT_EQ(Field("Package"), "labels\n");
  EXPECT_EQ(Field("Version"), LABELS_VERSION "\n");
  EXPECT_EQ(Field("Architecture"), architecture.out);
  EXPECT_EQ(Field("Section"), "utils\n");
  // Found by dpkg-shlibdeps, each with the version the build saw at least: every program is
  // linked dynamically, the terminal programs to terminfo, labpdf to cairo, fontconfig, Pango
  // and md4c; the fonts of letters named by hand.
  std::string depends = Field("Depends");
  // The open "(>= " requires that a minimum version is given without fixing which, as that depends
  // on the machine that builds. The fonts package is matched by name alone.
  for (const char* library :
       {"libc6 (>= ", "libstdc++6 (>= ", "libtinfo6 (>= ", "libcairo2 (>= ", "libfontconfig1 (>= ",
        "libpango-1.0-0 (>= ", "libpangocairo-1.0-0 (>= ", "libmd4c0 (>= ", "fonts-dejavu-extra"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  }
  EXPECT_EQ(Field("Maintainer"), LABELS_MAINTAINER "\n");
  EXPECT_EQ(Field("Homepage"), LABELS_HOMEPAGE "\n");
  std::string description = Field("Description");
  // rfind with position 0 can match only at the start, so this is a "starts with" test. The space
  // after the newline begins a continuation line, which proves that a long description follows the
  // summary.
  EXPECT_EQ(description.rfind("mailing lists and address labels on the text terminal\n ", 0), 0u);
  for (const char* what : {"PDF", "sheet labels", "CSV", "vCard"}) {
    EXPECT_NE(description.find(what), std::string::npos) << what << " in " << description;
  }
}

TEST_F(DebianPackageTest, EveryProgramIsLinkedDynamically) {
  for (const auto& entry : fs::directory_iterator(Root() + "/usr/bin")) {
    SCOPED_TRACE(entry.path().filename().string());
    CommandResult dynamic = RunCommand({"readelf", "--dynamic", entry.path().string()});
    EXPECT_EQ(dynamic.status, 0) << dynamic.err;
    // A statically linked program has no NEEDED entry for libc. The text is matched with readelf's
    // own column spacing.
    EXPECT_NE(dynamic.out.find("(NEEDED)             Shared library: [libc.so.6]"), std::string::npos) << dynamic.out;
  }
}

TEST_F(DebianPackageTest, CarriesItsLicenceAndChangelogAsDebianDoes) {
  std::string doc = Root() + "/usr/share/doc/labels/";
  std::string copyright = ReadText(doc + "copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos) << copyright;
  // With -c the text goes to standard output and the unpacked file stays as it is.
  CommandResult changelog = RunCommand({"gzip", "-d", "-c", doc + "changelog.gz"});
  EXPECT_EQ(changelog.status, 0) << changelog.err;
  // The newest entry stands first in a Debian changelog, so this ties its version to the one being
  // built.
  EXPECT_EQ(changelog.out.rfind("labels (" LABELS_VERSION ") ", 0), 0u) << changelog.out;
  EXPECT_NE(changelog.out.find("\n -- " LABELS_MAINTAINER "  "), std::string::npos) << changelog.out;
}

// lintian, when it is installed (scripts/ensure-packages installs it), finds no error.
TEST_F(DebianPackageTest, LintianFindsNoError) {
  // When lintian is absent, execvp fails in the child and the status is 127, which leads to the
  // skip.
  if (RunCommand({"lintian", "--version"}).status != 0) GTEST_SKIP() << "no lintian";
  // Warnings do not fail the test: --fail-on error sets a failing exit status for errors alone.
  CommandResult lintian = RunCommand({"lintian", "--fail-on", "error", deb_});
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  EXPECT_EQ(lintian.out.find("E: "), std::string::npos) << lintian.out;
}

TEST_F(DebianPackageTest, EveryProgramAnswersFromTheUnpackedRoot) {
  for (const auto& entry : fs::directory_iterator(Root() + "/usr/bin")) {
    std::string program = entry.path().filename();
    SCOPED_TRACE(program);
    // The program is started by its bare name, and the unpacked usr/bin comes first in PATH, so a
    // copy installed on the system cannot answer in its place.
    CommandResult version = RunCommand(
        {program, "--version"},
        {.folder = Root(), .environment = {{"PATH", Root() + "/usr/bin:" + kSystemPath}}, .clean_environment = true});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, program + " (label suite) " LABELS_VERSION "\n");
  }
}

TEST_F(DebianPackageTest, ManShowsEveryPageFromTheUnpackedRoot) {
  for (const ManPage& page : SourcePages()) {
    SCOPED_TRACE(page.name);
    std::string section = std::to_string(page.section);
    // For the page labels of section 5 this ends in /usr/share/man/man5/labels.5.gz.
    std::string unpacked = Root() + "/usr/share/man/man" + section + "/" + page.name + "." + section + ".gz";
    // A fixed width and a UTF-8 locale make the rendered text the same whatever terminal and
    // language the test runs under; the rest of the environment is kept.
    CommandResult shown =
        RunCommand({"man", "-l", unpacked}, {.folder = "", .environment = {{"MANWIDTH", "80"}, {"LC_ALL", "C.UTF-8"}}});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    std::string title;
    // The header shows the name in capitals, so labels in section 5 must open with "LABELS(5)".
    // toupper is undefined for negative values, hence the cast to unsigned char.
    for (char c : page.name) title += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(shown.out.rfind(title + "(" + section + ")", 0), 0u) << shown.out.substr(0, 200);
    EXPECT_NE(shown.out.find("\nNAME\n     " + page.name + " \xE2\x80\x94 "), std::string::npos);
  }
}

// This build links its programs statically (as a local build may): cpack refuses to make a
// package of it, before it installs anything.
TEST(DebianPackageOfAStaticBuildTest, IsRefused) {
  // The opposite case to the fixture's package, and a plain TEST, so it does not depend on that
  // build. It runs cpack on the existing build folder.
  if (!LABELS_STATIC_BUILD) GTEST_SKIP() << "this build is not static";
  testing::TempDir work;
  CommandResult cpack =
      RunCommand({LABELS_CPACK, "--config", LABELS_BUILD_DIR "/CPackConfig.cmake", "-B", work.path()});
  EXPECT_NE(cpack.status, 0);
  // The two streams are joined because the message may come on either.
  EXPECT_NE((cpack.out + cpack.err).find("the Debian package is built with LABELS_STATIC_PROGRAMS=OFF"),
            std::string::npos)
      << cpack.out << cpack.err;
  EXPECT_TRUE(fs::is_empty(work.path()));
}

}  // namespace
}  // namespace labels::install
