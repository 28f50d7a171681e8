// The outputs named on the command line (lablist export FILE, labpdf -o OUT) never take the
// place of what the suite reads (a list, its counter, SRTLAB.KEY, the run's own job, through
// links too) and never give up a file's protection: its mode and owner stay, a file the user
// could not write is refused, and so is a file with other names (hard links).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "testing/faulty_drives.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct OutputHome {
  OutputHome() {
    fs::create_directories(home + "/B");
    Write(home + "/B/LAB.003", std::string(testing::MakeRecord({.last = "ONE"}).bytes()));
    Write(home + "/B/003", EncodeCounterRecord(2));
    Write(home + "/B/SRTLAB.KEY", "1\r\n");
    Write(job, "PAGE ONE\r\n");
    Write(from, "ACME\r\n");
  }
  std::string Export(const std::string& out) const {
    return "LABELS_HOME=" + Quoted(home) + " " + Quoted(ProgramFolder() + "/lablist") + " export B:LAB.003 " +
           Quoted(out);
  }
  std::string Pdf(const std::string& arguments) const {
    return "LABELS_HOME=" + Quoted(home) + " " + Quoted(ProgramFolder() + "/labpdf") + " " + arguments;
  }
  // Every file of the home and the folder, with its bytes.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (entry.is_regular_file()) files.push_back(entry.path().string() + "=" + testing::ReadHostFile(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  testing::TempDir dir;
  std::string home = dir.path() + "/home", job = dir.path() + "/job.prn", from = dir.path() + "/from.txt";
};

// Each way an output can name a file the run reads: refused with "bad file name" (64) and
// nothing written anywhere.
TEST(OutputProtectionE2eTest, AnOutputThatIsAFileTheSuiteReadsIsRefused) {
  using Command = std::string (*)(const OutputHome&);
  const Command commands[] = {
      [](const OutputHome& h) { return h.Export(h.home + "/B/LAB.003"); },
      [](const OutputHome& h) { return h.Export(h.dir.path() + "/to-list"); },
      [](const OutputHome& h) { return h.Export(h.home + "/B/003"); },
      [](const OutputHome& h) { return h.Export(h.home + "/B/SRTLAB.KEY"); },
      [](const OutputHome& h) { return h.Export(h.dir.path() + "/drive-b/LAB.003"); },
      [](const OutputHome& h) { return h.Pdf(Quoted(h.job) + " -o " + Quoted(h.home + "/B/003")); },
      [](const OutputHome& h) { return h.Pdf(Quoted(h.job) + " -o " + Quoted(h.home + "/B/LAB.003")); },
      [](const OutputHome& h) { return h.Pdf(Quoted(h.job) + " -o " + Quoted(h.job)); },
      [](const OutputHome& h) { return h.Pdf(Quoted(h.job) + " -o " + Quoted(h.dir.path() + "/to-job")); },
      [](const OutputHome& h) { return h.Pdf("-o " + Quoted(h.job) + " < " + Quoted(h.job)); },
      [](const OutputHome& h) {
        return h.Pdf("-o " + Quoted(h.from) + " --return-labels --sheet 'avery 5160' --from " + Quoted(h.from));
      },
  };
  for (Command command : commands) {
    OutputHome h;
    fs::create_symlink(h.home + "/B/LAB.003", h.dir.path() + "/to-list");
    fs::create_symlink(h.job, h.dir.path() + "/to-job");
    fs::create_directory_symlink(h.home + "/B", h.dir.path() + "/drive-b");
    SCOPED_TRACE(command(h));
    const std::vector<std::string> before = h.Files();
    testing::TempDir errors;
    EXPECT_EQ(Shell(command(h) + " 2>" + Quoted(errors.path() + "/errors")), 64)
        << testing::ReadHostFile(errors.path() + "/errors");
    EXPECT_TRUE(h.Files() == before) << "a file was written";
  }
  // The same names elsewhere are outputs like any.
  OutputHome h;
  fs::create_directories(h.dir.path() + "/elsewhere");
  EXPECT_EQ(Shell(h.Export(h.dir.path() + "/elsewhere/LAB.003")), 0);
  EXPECT_EQ(Shell(h.Pdf(Quoted(h.job) + " -o " + Quoted(h.dir.path() + "/elsewhere/003"))), 0);
}

// A private (600) output of another owner stays theirs and private; a hard-linked output is
// refused (70) with both names keeping the old text.
TEST(OutputProtectionE2eTest, AnOutputKeepsItsModeAndOwnerAndIsNeverSplitFromItsLinks) {
  OutputHome h;
  std::string out = h.dir.path() + "/contacts.csv", pdf = h.dir.path() + "/out.pdf";
  for (const std::string& command : {h.Export(out), h.Pdf(Quoted(h.job) + " -o " + Quoted(pdf))}) {
    SCOPED_TRACE(command);
    std::string target = command == h.Export(out) ? out : pdf;
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // Root can give the file away; anyone else keeps it their own.
    uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    ASSERT_EQ(Shell(command), 0);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_NE(testing::ReadHostFile(target), "old");

    std::string other = target + ".other-name";
    Write(target, "old");
    fs::create_hard_link(target, other);
    EXPECT_EQ(Shell(command + " 2>/dev/null"), 70);
    EXPECT_EQ(testing::ReadHostFile(target), "old");
    EXPECT_EQ(testing::ReadHostFile(other), "old");
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    fs::remove(other);
  }
}

// As an ordinary user (setpriv to nobody when the tests run as root): a read-only output is
// refused (70) and stays as it was, in a folder the user may write; and so is a file of
// another owner, whose owner a new file could not keep.
TEST(OutputProtectionE2eTest, AnOutputTheUserCouldNotWriteIsRefused) {
  OutputHome h;
  std::string as_user;
  if (::geteuid() == 0) {
    if (Shell("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0)
      GTEST_SKIP() << "skipped: running as root and setpriv cannot become an ordinary user";
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups env ";
    for (const auto& entry : fs::recursive_directory_iterator(h.dir.path()))
      ::chown(entry.path().c_str(), 65534, 65534);
    ::chown(h.dir.path().c_str(), 65534, 65534);
  }
  std::string out = h.dir.path() + "/read-only.csv", pdf = h.dir.path() + "/read-only.pdf";
  for (const auto& [target, command] :
       {std::pair{out, h.Export(out)}, {pdf, h.Pdf(Quoted(h.job) + " -o " + Quoted(pdf))}}) {
    SCOPED_TRACE(command);
    Write(target, "old");
    if (::geteuid() == 0) ::chown(target.c_str(), 65534, 65534);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(Shell(as_user + command + " 2>/dev/null"), 70);
    EXPECT_EQ(testing::ReadHostFile(target), "old");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
  }
  // Another's file the user may write (0666, root's when the tests run as root): a new file in
  // its place would be the user's, so it is refused too.
  if (as_user.empty()) return;
  std::string shared = h.dir.path() + "/shared.csv";
  Write(shared, "old");
  ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
  EXPECT_EQ(Shell(as_user + h.Export(shared) + " 2>/dev/null"), 70);
  EXPECT_EQ(testing::ReadHostFile(shared), "old");
  struct stat info {};
  ASSERT_EQ(::stat(shared.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
}

}  // namespace
}  // namespace labels::e2e
