/*
 * Checks the launcher against small shell scripts made in temporary folders: the search order, the
 * names refused, a real exec in a forked child and an exec that fails. The folders are handed to
 * the constructor, so the results do not depend on the PATH of the test run.
 */
#include "host/exec_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "core/ports/failure.h"
#include "testing/faulty_drives.h"

namespace labels {
namespace {

using testing::TempDir;

void MakeProgram(const std::string& path, const std::string& script) {
  // The temporary stream closes at the end of this statement; a script still open for writing
  // could not be executed.
  std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
  chmod(path.c_str(), 0755);
}

FailureKind KindOfFind(ExecLauncher& launcher, const std::string& name) {
  try {
    launcher.Find(name);
  } catch (const Failure& failure) {
    return failure.kind();
  }
  return FailureKind::kDeviceIo;  // found: not what these cases expect
}

TEST(ExecLauncherTest, NamesAreLookedUpInLowerCaseInTheOwnFolderThenOnPath) {
  TempDir own, first, second;
  MakeProgram(own.path() + "/labels", "exit 0");
  MakeProgram(first.path() + "/labsort", "exit 0");
  MakeProgram(second.path() + "/labsort", "exit 0");
  MakeProgram(second.path() + "/labnew", "exit 0");
  std::ofstream(second.path() + "/labprint") << "not executable";
  // The double colon makes an empty entry, which the search must pass over to reach the second
  // folder.
  ExecLauncher launcher(nullptr, own.path(), first.path() + "::" + second.path());
  EXPECT_EQ(launcher.Find("LABELS"), own.path() + "/labels");
  EXPECT_EQ(launcher.Find("labsort"), first.path() + "/labsort");
  EXPECT_EQ(launcher.Find("LabNew"), second.path() + "/labnew");
  EXPECT_EQ(KindOfFind(launcher, "labprint"), FailureKind::kProgramNotFound);
  EXPECT_EQ(KindOfFind(launcher, "labreport"), FailureKind::kProgramNotFound);
}

TEST(ExecLauncherTest, OnlyPlainNamesAreAccepted) {
  TempDir own;
  MakeProgram(own.path() + "/labels", "exit 0");
  ExecLauncher launcher(nullptr, own.path(), "/bin:/usr/bin");
  // Programs labels and sh do exist in or near the folders searched, so the name rule has to do
  // the refusing.
  for (const char* name : {"", "../labels", "/bin/sh", "labels;sh", "lab els", "labels\n", ".", "B:LABELS"}) {
    EXPECT_EQ(KindOfFind(launcher, name), FailureKind::kProgramNotFound) << ::testing::PrintToString(std::string(name));
  }
}

TEST(ExecLauncherTest, StartRunsTheHookThenReplacesTheProgram) {
  TempDir own;
  std::string out = own.path() + "/out";
  MakeProgram(own.path() + "/labentry", "echo \"$0|$1|$2\" > '" + out + "'; exit 5");
  // Start replaces the process that calls it, so a child makes the call and the test lives on to
  // look at the results.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ExecLauncher launcher([&] { std::ofstream(own.path() + "/hook") << "ran"; }, own.path(), "");
    try {
      launcher.Start("LABENTRY", {"B:LAB.000", "two words"});
    } catch (...) {
    }
    // Reached only when Start fails; 99 differs from the script's 5, and _exit skips the exit
    // handlers and destructors copied from the parent.
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  std::ifstream hook(own.path() + "/hook"), result(out);
  std::string hook_text, line;
  std::getline(hook, hook_text);
  std::getline(result, line);
  EXPECT_EQ(hook_text, "ran");
  // The bars show that "two words" arrived as one argument.
  EXPECT_EQ(line, own.path() + "/labentry|B:LAB.000|two words");
}

TEST(ExecLauncherTest, AFailedExecIsAFailure) {
  TempDir own;
  // The file passes Find as regular and executable, but execv rejects its broken header. The
  // literal is split because the E would otherwise be read as part of the hex escape.
  std::ofstream(own.path() + "/labnew") << "\x7f"
                                           "ELF broken";
  chmod((own.path() + "/labnew").c_str(), 0755);
  bool hook_ran = false;
  ExecLauncher launcher([&] { hook_ran = true; }, own.path(), "");
  try {
    launcher.Start("labnew", {});
    ADD_FAILURE() << "returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kProgramNotFound);
    EXPECT_NE(failure.detail().find("cannot start"), std::string::npos);
  }
  // The hook comes before the exec, so it has run even though the start failed.
  EXPECT_TRUE(hook_ran);
}

}  // namespace
}  // namespace labels
