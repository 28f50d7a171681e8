/*
 * Exercises the settings functions against a real configuration folder in a temporary directory.
 * The fixture points XDG_CONFIG_HOME there and drops the process-wide copy of the settings before
 * and after each test. Since Setting keeps what it has read, a test that changes the file by other
 * means must call ForgetSettings before it looks again.
 */
#include "host/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/ports/failure.h"
#include "testing/faulty_drives.h"

namespace labels {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    fs::create_directories(Folder());
    ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    ::unsetenv("LABELS_PAPER");
    ForgetSettings();
  }
  // Later tests in the same process must not find this folder or its settings, so the variable is
  // left on a path that was never made.
  ~SettingsFileTest() override {
    ::setenv("XDG_CONFIG_HOME", (dir_.path() + "/gone").c_str(), 1);
    ForgetSettings();
  }
  std::string Folder() const { return dir_.path() + "/labels"; }
  std::string File() const { return Folder() + "/settings.conf"; }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // Gives a step's failure as "description: detail", or "none" when it does not throw, so that a
  // table can compare plain strings.
  static std::string KindOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const Failure& failure) {
      return std::string(DescriptionOf(failure.kind())) + ": " + failure.detail();
    }
    return "none";
  }

  testing::TempDir dir_;
};

TEST_F(SettingsFileTest, TheEnvironmentBeatsTheFileAndNoFileIsNoSettings) {
  EXPECT_EQ(Setting("LABELS_PAPER"), "");
  // The line above has already stored the absence of a file as empty settings; without this the
  // new file would go unseen.
  ForgetSettings();
  Write(File(), "paper = a4\n");
  EXPECT_EQ(Setting("LABELS_PAPER"), "a4");
  ::setenv("LABELS_PAPER", "legal", 1);
  // No ForgetSettings is needed here, as the environment is asked before the stored copy.
  EXPECT_EQ(Setting("LABELS_PAPER"), "legal");
  ::unsetenv("LABELS_PAPER");
}

TEST_F(SettingsFileTest, ALinkIsFollowedAndWritingReplacesItsTargetNotTheLink) {
  Write(dir_.path() + "/kept.conf", "paper = a4\n");
  // The relative target is resolved from the link's own folder, labels, so it leads to kept.conf
  // one level up.
  fs::create_symlink("../kept.conf", File());
  EXPECT_EQ(ReadSettingsFile(), "paper = a4\n");
  WriteSettingsFile("paper = letter\n");
  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_EQ(ReadSettingsFile(), "paper = letter\n");
  EXPECT_EQ(Setting("LABELS_PAPER"), "letter");  // this program sees what it wrote
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(Folder())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // Apart from the lock file and the link nothing may remain, so a forgotten temporary would show
  // here.
  EXPECT_EQ(left, (std::vector<std::string>{".lock", "settings.conf"}));
}

TEST_F(SettingsFileTest, WhatIsNotAPlainReadableFileIsAFailureNamingIt) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* failure;
  };
  const Case cases[] = {
      {"dangling link", [](const std::string& path) { fs::create_symlink("nowhere.conf", path); },
       "file not found: a dangling link"},
      {"folder", [](const std::string& path) { fs::create_directory(path); }, "bad file name: not a plain file"},
      {"fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0666); }, "bad file name: not a plain file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all also takes away the folder made by one of the cases, and removes a link without
    // touching its target.
    fs::remove_all(File());
    c.make(File());
    EXPECT_EQ(KindOf([] { ReadSettingsFile(); }), c.failure);
    ForgetSettings();
    // Setting must pass on the same failure and not treat an unusable file as a missing one.
    EXPECT_EQ(KindOf([] { Setting("LABELS_PAPER"); }), c.failure);
  }
  // Root may read a file whatever its mode, so the check would fail there.
  if (::geteuid() != 0) {
    fs::remove_all(File());
    Write(File(), "paper = a4\n");
    ::chmod(File().c_str(), 0);
    EXPECT_EQ(KindOf([] { ReadSettingsFile(); }), "access denied: cannot read");
  }
}

TEST_F(SettingsFileTest, NoConfigHomeAndNoHomeMeansNoSettings) {
  // HOME belongs to the whole test process, so its value is put back at the end.
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  ForgetSettings();
  EXPECT_EQ(SettingsFilePath(), "");
  EXPECT_EQ(Setting("LABELS_PAPER"), "");
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace labels
