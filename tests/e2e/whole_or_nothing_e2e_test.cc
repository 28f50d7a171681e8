// The built programs killed at a system call, under a file-size limit, raced and pointed at
// devices: every program sees a list as it was or with every record of an import, a print
// job whole or not at all, and a device named as output stays a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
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

// The tests and the programs are built alike: under ThreadSanitizer both or neither.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LABELS_UNDER_THREAD_SANITIZER
#endif
#endif
#ifdef LABELS_UNDER_THREAD_SANITIZER
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Program(const std::string& name) { return ProgramFolder() + "/" + name; }

// Runs a shell command; its exit status, or 128 + the signal that ended it.
int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  // The shell reports a program that a signal ended as 128 + the signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path) { return testing::ReadHostFile(path); }

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry of a folder, hidden ones too, sorted.
std::vector<std::string> AllIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// strace and its quiet option; a sanitizer build's leak checker cannot run under ptrace, so
// the traced program runs without it.
const std::string kStrace = "ASAN_OPTIONS=detect_leaks=0 strace -qq";

const std::set<std::string> kMemoryCalls = {"mmap", "munmap", "mremap", "mprotect", "madvise", "brk"};

bool StraceWorks() { return Shell(kStrace + " -o /dev/null true >/dev/null 2>&1") == 0; }

// A home with B:LAB.003 of one record and its counter, and a CSV of `records` rows.
struct ImportHome {
  explicit ImportHome(int records) {
    csv = dir.path() + "/in.csv";
    std::string text = "last_name,zip\r\n";
    for (int i = 0; i < records; ++i) text += "NEW" + std::to_string(i) + "," + std::to_string(10000 + i) + "\r\n";
    Write(csv, text);
    Reset();
  }
  void Reset() const {
    fs::remove_all(home());
    Write(home() + "/B/LAB.003", std::string(testing::MakeRecord({.last = "BEFORE", .zip = "00001"}).bytes()));
    Write(home() + "/B/003", EncodeCounterRecord(2));
  }
  std::string home() const { return dir.path() + "/home"; }
  // lablist with args, run by wrapper (such as strace and its options) when there is one.
  std::string Lablist(const std::string& args, const std::string& wrapper = "") const {
    return "LABELS_HOME=" + Quoted(home()) + " " + wrapper + " " + Quoted(Program("lablist")) + " " + args;
  }
  std::string Import(const std::string& wrapper = "") const {
    return Lablist("import " + Quoted(csv) + " B:LAB.003", wrapper);
  }
  // What a reading program takes from the list now: lablist export's CSV, or its failure.
  std::string Reader() const {
    std::string out = dir.path() + "/export.csv";
    int status = Shell(Lablist("export B:LAB.003 " + Quoted(out) + " 2>/dev/null"));
    return status == 0 ? Read(out) : "<status " + std::to_string(status) + ">";
  }
  std::string List() const { return Read(home() + "/B/LAB.003"); }

  testing::TempDir dir;
  std::string csv;
};

// kill -9 at each system call of a real import of 20,000 records (strace's fault injection):
// a reader after it sees the list as it was or with every new record, the list file is one
// of the two, and the next import removes what the killed one left.
TEST(WholeOrNothingE2eTest, AnImportKilledAtAnySystemCallIsSeenBeforeOrWhole) {
  if (!StraceWorks()) GTEST_SKIP() << "skipped: strace cannot trace here";
  ImportHome home(20000);
  const std::string before_list = home.List(), before = home.Reader();
  std::string trace = home.dir.path() + "/trace";
  ASSERT_EQ(Shell(home.Import(kStrace + " -o " + Quoted(trace)) + " >/dev/null"), 0);
  const std::string after_list = home.List(), after = home.Reader();
  ASSERT_EQ(after_list.size(), 20001 * kRecordLength);
  // Each system call of the clean run, as its name and its count among the calls of that
  // name (strace counts injections by name).
  std::vector<std::pair<std::string, int>> calls;
  std::map<std::string, int> seen_of;
  std::ifstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    size_t paren = line.find('(');
    if (paren == std::string::npos || line.rfind("+++", 0) == 0 || line.rfind("---", 0) == 0) continue;
    std::string name = line.substr(0, paren);
    // The execve that starts lablist is strace's: a signal injected there is not delivered.
    // How often memory is mapped is the allocator's affair (a sanitizer's runtime maps by
    // time and by load), so the nth such call is not at one place in every run; the files
    // are the same at a kill there as at the next call that touches them.
    if (name == "execve" || kMemoryCalls.contains(name)) continue;
    calls.emplace_back(name, ++seen_of[name]);
  }
  ASSERT_GT(calls.size(), 20u);
  // The one commit point: the rename. A kill at it (strace stops the call at its entry) or
  // before it leaves the list as it was; one after it leaves every new record.
  auto rename =
      std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.first.rfind("rename", 0) == 0; });
  ASSERT_NE(rename, calls.end()) << "the import has no rename as its commit point";
  const size_t commit = static_cast<size_t>(rename - calls.begin());

  std::string one = home.dir.path() + "/one.csv";
  Write(one, "last_name\r\nNEXT\r\n");
  int killed = 0, whole = 0;
  for (size_t at = 0; at < calls.size(); ++at) {
    const auto& [name, nth] = calls[at];
    SCOPED_TRACE("killed at " + name + " number " + std::to_string(nth));
    home.Reset();
    int status =
        Shell(home.Import(kStrace + " -o /dev/null -e inject=" + name + ":signal=KILL:when=" + std::to_string(nth)) +
              " >/dev/null 2>&1");
    if (status == 128 + SIGKILL) ++killed;
    std::string seen = home.Reader(), list = home.List();
    EXPECT_TRUE(seen == (at <= commit ? before : after)) << seen.size() << " bytes exported";
    EXPECT_TRUE(list == (at <= commit ? before_list : after_list)) << list.size() << " bytes";
    if (list == after_list) ++whole;
    // What the killed import left goes with the next import; that one then adds its own. A
    // kill after the rename left the counter behind, which an import wants mended first.
    if (list == after_list) {
      Shell(home.Lablist("check --repair B:LAB.003 >/dev/null"));
      fs::remove(home.home() + "/B/LAB003.BAK");
      fs::remove(home.home() + "/B/003.BAK");
    }
    std::string errors = home.dir.path() + "/errors";
    ASSERT_EQ(Shell(home.Lablist("import " + Quoted(one) + " B:LAB.003") + " >/dev/null 2>" + Quoted(errors)), 0)
        << Read(errors);
    EXPECT_EQ(AllIn(home.home() + "/B"), (std::vector<std::string>{"003", "LAB.003"}));
  }
  EXPECT_GT(killed, static_cast<int>(calls.size()) - 3) << "the kills did not reach the import";
  EXPECT_GT(whole, 0);
}

// Under a file-size limit the import fails "disk full" (SIGXFSZ does not kill it), the list
// and counter are as they were and nothing is left beside them; at a limit the whole list
// fits under, it succeeds.
TEST(WholeOrNothingE2eTest, AnImportUnderAFileSizeLimitIsDiskFullAndChangesNothing) {
  ImportHome home(20000);
  const std::string before_list = home.List(), before_counter = Read(home.home() + "/B/003");
  const uint64_t whole_size = 20001 * kRecordLength;
  for (uint64_t limit : {uint64_t{0}, uint64_t{100}, uint64_t{4096}, uint64_t{1} << 20, whole_size - 1, whole_size}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    // ThreadSanitizer's runtime writes a file of its own as the program starts: no room at 0.
    if (limit == 0 && kUnderThreadSanitizer) continue;
    home.Reset();
    int status = Shell(home.Import("prlimit --fsize=" + std::to_string(limit)) + " >/dev/null 2>&1");
    if (limit >= whole_size) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(home.List().size(), whole_size);
      continue;
    }
    EXPECT_EQ(status, 61);
    EXPECT_EQ(home.List(), before_list);
    EXPECT_EQ(Read(home.home() + "/B/003"), before_counter);
    EXPECT_EQ(AllIn(home.home() + "/B"), (std::vector<std::string>{"003", "LAB.003"}));
  }
}

// A record typed into labentry under a file-size limit: the write fails, the torn record is
// cut back and the error report shows "disk full" with the terminal restored.
TEST(WholeOrNothingE2eTest, LabentryUnderAFileSizeLimitReportsDiskFull) {
  TmuxSession session;
  std::string records = std::string(testing::MakeRecord({.last = "ONE"}).bytes());
  session.WriteFile("B:LAB.000", records);
  session.WriteFile("B:000", EncodeCounterRecord(2));
  // Room for the counter and a part of a second record.
  ASSERT_TRUE(session.StartCommand({"/bin/sh", "-c",
                                    "prlimit --fsize=" + std::to_string(kRecordLength + 60) + " " +
                                        Quoted(Program("labentry")) + " B:LAB.000 LABELS; echo ENDED $?; sleep 60"}));
  ASSERT_TRUE(session.WaitFor("HIGHEST RECORD"));
  session.Type("A");
  ASSERT_TRUE(session.WaitFor("NUMBER     2"));
  session.TypeField("TWO", 13);
  for (size_t width : {27, 41, 41, 31}) session.TypeField("", width);
  session.Type("12345");
  ASSERT_TRUE(session.WaitFor("ENDED 61"));
  EXPECT_NE(session.Screen().find("ERROR STATUS  61"), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Format("#{alternate_on}"), "0");
  EXPECT_EQ(session.ReadFile("B:LAB.000"), records);
  EXPECT_EQ(DecodeCounter(session.ReadFile("B:000")), 2);
}

// Two real imports onto a list that does not exist yet, the second started while the first
// is inside its creation window (held there by strace at its rename): the second puts its
// list in place, the first then fails "in use" and changes nothing.
TEST(WholeOrNothingE2eTest, TwoImportsOntoANewListNeverOverwriteEachOther) {
  if (!StraceWorks()) GTEST_SKIP() << "skipped: strace cannot trace here";
  ImportHome home(3);
  fs::remove_all(home.home() + "/B");
  fs::create_directories(home.home() + "/B");
  std::string second_csv = home.dir.path() + "/second.csv";
  Write(second_csv, "last_name\r\nSECOND1\r\nSECOND2\r\n");
  // The first import's rename waits until the second has run.
  std::string first = home.Lablist("import " + Quoted(home.csv) + " B:LAB.009",
                                   kStrace + " -o /dev/null -e inject=renameat2:delay_enter=1000000");
  std::string second = home.Lablist("import " + Quoted(second_csv) + " B:LAB.009");
  std::string marker = home.dir.path() + "/second-done";
  int status = Shell("(" + first + " >/dev/null 2>&1) & sleep 0.3; " + second + " >/dev/null 2>&1; echo $? >" +
                     Quoted(marker) + "; wait $!");
  EXPECT_EQ(status, 55);
  EXPECT_EQ(Read(marker), "0\n");
  EXPECT_EQ(Read(home.home() + "/B/LAB.009").size(), 2 * kRecordLength);
  EXPECT_EQ(DecodeCounter(Read(home.home() + "/B/009")), 3);
  EXPECT_EQ(AllIn(home.home() + "/B"), (std::vector<std::string>{"009", "LAB.009"}));
}

// The number, among all of labprint's write calls, of the middle write of its print job,
// found in a trace of a clean run (the job file is the one opened as ".~JOB.").
int MiddleJobWrite(const std::string& trace) {
  std::ifstream lines(trace);
  std::string job_fd;
  std::vector<int> job_writes;
  int writes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("openat(", 0) == 0 && line.find("/.~JOB.") != std::string::npos) {
      job_fd = line.substr(line.rfind("= ") + 2);
    } else if (line.rfind("write(", 0) == 0) {
      ++writes;
      if (!job_fd.empty() && line.rfind("write(" + job_fd + ",", 0) == 0) job_writes.push_back(writes);
    }
  }
  return job_writes.empty() ? 0 : job_writes[job_writes.size() / 2];
}

// labprint ended by KILL or TERM at a system call of its job (strace's fault injection: a
// write in the middle of the job, the sync at its end, the rename that would show it, the
// wait for labpdf), with the spool printer and the pdf: printer: no job and no PDF is left.
TEST(WholeOrNothingE2eTest, AKilledPrintJobLeavesNoJob) {
  if (!StraceWorks()) GTEST_SKIP() << "skipped: strace cannot trace here";
#ifdef __SANITIZE_ADDRESS__
  // The write to kill is counted in a clean trace of the plain program; under the sanitizer's
  // runtime the counts of a run differ, so the kill would land elsewhere.
  GTEST_SKIP() << "skipped: write counts differ under AddressSanitizer (the plain build runs it)";
#endif
  std::string list;
  for (int i = 0; i < 3000; ++i) list += testing::MakeRecord({.last = "R" + std::to_string(i), .zip = "10001"}).bytes();
  struct Case {
    bool pdf;
    std::string inject;  // the system call and signal; "MIDDLE" for the middle write of the job
  } cases[] = {
      {false, "write:signal=KILL:when=MIDDLE"}, {false, "write:signal=TERM:when=MIDDLE"},
      {false, "fsync:signal=KILL:when=1"},      {false, "rename:signal=KILL:when=1"},
      {true, "write:signal=KILL:when=MIDDLE"},  {true, "write:signal=TERM:when=MIDDLE"},
      {true, "fsync:signal=KILL:when=1"},       {true, "wait4:signal=TERM:when=1"},
  };
  std::map<bool, int> middle;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pdf ? "pdf: " : "spool ") + c.inject);
    testing::TempDir jobs;
    std::string folder = jobs.path() + "/pdf";
    auto run = [&](const std::string& strace_options, bool answer_again) {
      TmuxSession session(SessionOptions{.environment = {{"LABELS_PRINTER", c.pdf ? "pdf:" + folder : ""}}});
      if (!c.pdf) folder = session.home() + "/LPT1";
      session.WriteFile("B:LAB.000", list);
      session.WriteFile("B:000", EncodeCounterRecord(3001));
      std::string line =
          kStrace + " " + strace_options + " " + Quoted(Program("labprint")) + "; echo ENDED $?; sleep 60";
      EXPECT_TRUE(session.StartCommand({"/bin/sh", "-c", line}));
      EXPECT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
      for (const char* answer : {"ABC", "N", "LAB.000", "N", "1", ""}) {
        session.Type(answer);
        session.Press("Enter");
      }
      if (answer_again && session.WaitFor("DO YOU WANT TO PRINT AGAIN")) {
        session.Type("N");
        session.Press("Enter");
        EXPECT_TRUE(session.WaitFor("PRESS 1 TO 8"));  // the menu in labprint's place
        session.Type("8");
      }
      EXPECT_TRUE(
          session.WaitUntil([](const std::string& screen) { return screen.find("ENDED ") != std::string::npos; },
                            "labprint ended", std::chrono::seconds(30)));
      return session.Screen();
    };
    if (middle.count(c.pdf) == 0) {
      std::string trace = jobs.path() + "/trace";
      run("-o " + Quoted(trace) + " -e trace=openat,write", true);
      middle[c.pdf] = MiddleJobWrite(trace);
      ASSERT_GT(middle[c.pdf], 0) << "no write of the job in the trace";
      fs::remove_all(folder);
    }
    std::string inject = c.inject;
    if (size_t at = inject.find("MIDDLE"); at != std::string::npos)
      inject.replace(at, 6, std::to_string(middle[c.pdf]));
    std::string screen = run("-o /dev/null -e inject=" + inject, false);
    EXPECT_EQ(screen.find("ENDED 0"), std::string::npos) << "the signal did not end labprint";
    for (const std::string& name : AllIn(folder)) {
      EXPECT_NE(name.rfind("JOB-", 0), 0u) << name << " is left as a job";
    }
  }
}

// A job that ended is converted by labpdf, then a whole new job: once a next run has
// printed, the folder holds that run's job alone, the killed run's hidden files gone (its
// hidden job, and the PDF labpdf was making of it), whatever process ids they name: no
// process holds them.
TEST(WholeOrNothingE2eTest, TheNextPrintRunRemovesWhatAKilledOneLeft) {
  for (bool pdf : {false, true}) {
    SCOPED_TRACE(pdf ? "pdf:" : "spool");
    testing::TempDir jobs;
    std::string folder = jobs.path() + "/jobs";
    TmuxSession session(SessionOptions{.environment = {{"LABELS_PRINTER", pdf ? "pdf:" + folder : ""}}});
    if (!pdf) folder = session.home() + "/LPT1";
    session.WriteFile("B:LAB.000", std::string(testing::MakeRecord({.last = "ONE", .zip = "10001"}).bytes()));
    session.WriteFile("B:000", EncodeCounterRecord(2));
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    Write(folder + "/.~JOB." + std::to_string(gone) + ".1", "PART OF A KILLED JOB");
    Write(folder + "/.~JOB." + std::to_string(::getpid()) + ".7", "PART OF A JOB KILLED UNDER A REUSED ID");
    Write(folder + "/.~JOB-20260101-000000-" + std::to_string(gone) + "-1.PDF." + std::to_string(::getpid()) + ".1",
          "%PDF-1.5 PART OF A KILLED CONVERSION");
    ASSERT_TRUE(session.Start("labprint"));
    ASSERT_TRUE(session.WaitFor("ENTER A THREE CHARACTER LABEL DEFINITION"));
    for (const char* answer : {"ABC", "N", "LAB.000", "N", "1", ""}) {
      session.Type(answer);
      session.Press("Enter");
    }
    ASSERT_TRUE(session.WaitFor("DO YOU WANT TO PRINT AGAIN Y OR N"));
    std::vector<std::string> left = AllIn(folder);
    ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
    EXPECT_TRUE(left[0].rfind("JOB-", 0) == 0 && left[0].ends_with(pdf ? ".PDF" : ".PRN")) << left[0];
    session.Type("N");
    session.Press("Enter");
  }
}

// labpdf -o and lablist export onto a character device of the test's own (or, where mknod
// is not allowed, a FIFO with a reader) and onto symbolic links: the node stays what it was,
// a link stays a link and what it names gets the output.
TEST(WholeOrNothingE2eTest, OutputsNamedOnTheCommandLineAreWrittenNeverReplaced) {
  testing::TempDir dir;
  std::string job = dir.path() + "/job.prn", home = dir.path() + "/home";
  Write(job, "PAGE ONE\r\n");
  Write(home + "/B/LAB.003", std::string(testing::MakeRecord({.last = "ONE"}).bytes()));
  Write(home + "/B/003", EncodeCounterRecord(2));
  std::string device = dir.path() + "/null";
  bool character = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!character) {
    ASSERT_EQ(::mkfifo(device.c_str(), 0666), 0);
  }
  std::string plain = dir.path() + "/plain.out", to_plain = dir.path() + "/to-plain",
              to_device = dir.path() + "/to-dev";
  fs::create_symlink(plain, to_plain);
  fs::create_symlink(device, to_device);
  const std::string commands[] = {
      Quoted(Program("labpdf")) + " " + Quoted(job) + " -o ",
      "LABELS_HOME=" + Quoted(home) + " " + Quoted(Program("lablist")) + " export B:LAB.003 ",
  };
  for (const std::string& command : commands) {
    for (const std::string& target : {device, to_device, to_plain}) {
      SCOPED_TRACE(command + target);
      fs::remove(plain);
      // A FIFO needs its reader, who takes whatever comes.
      std::thread reader;
      if (!character && target != to_plain) {
        reader = std::thread([&] {
          int fd = ::open(device.c_str(), O_RDONLY);
          char block[4096];
          while (::read(fd, block, sizeof block) > 0) {
          }
          ::close(fd);
        });
      }
      EXPECT_EQ(Shell(command + Quoted(target) + " 2>/dev/null"), 0);
      if (reader.joinable()) reader.join();
      struct stat info {};
      ASSERT_EQ(::lstat(device.c_str(), &info), 0);
      EXPECT_TRUE(character ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode)) << "the node was replaced";
      EXPECT_TRUE(fs::is_symlink(to_device));
      EXPECT_TRUE(fs::is_symlink(to_plain));
      if (target == to_plain) {
        EXPECT_GT(fs::file_size(plain), 0u);
      }
    }
  }
  EXPECT_EQ(AllIn(dir.path()),
            (std::vector<std::string>{"home", "job.prn", "null", "plain.out", "to-dev", "to-plain"}));
}

// labpdf -o OUT ended by TERM, INT or HUP while it writes removes its temporary; one left by
// a KILL goes with the next run that writes there.
TEST(WholeOrNothingE2eTest, LabpdfEndedBySignalLeavesNoPart) {
  testing::TempDir dir;
  std::string out = dir.path() + "/out.pdf";
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(sigabbrev_np(signal_number));
    int job[2];
    ASSERT_EQ(::pipe(job), 0);
    pid_t labpdf = fork();
    if (labpdf == 0) {
      ::dup2(job[0], STDIN_FILENO);
      ::close(job[1]);
      ::execl(Program("labpdf").c_str(), "labpdf", "--stock", "-o", out.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(job[0]);
    std::string page = "A PAGE OF A JOB THAT DOES NOT END\r\n\f";
    std::string part = dir.path() + "/.~out.pdf." + std::to_string(labpdf) + ".1";
    for (int tries = 0; tries < 500 && !fs::exists(part); ++tries) {
      ASSERT_GT(::write(job[1], page.data(), page.size()), 0);
      usleep(10000);
    }
    ASSERT_TRUE(fs::exists(part)) << "labpdf made no temporary";
    ::kill(labpdf, signal_number);
    int status = 0;
    ::waitpid(labpdf, &status, 0);
    ::close(job[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
    EXPECT_FALSE(fs::exists(out));
    if (signal_number != SIGKILL) {
      EXPECT_FALSE(fs::exists(part));
    }
  }
  Write(dir.path() + "/job.prn", "PAGE ONE\r\n");
  ASSERT_EQ(Shell(Quoted(Program("labpdf")) + " " + Quoted(dir.path() + "/job.prn") + " -o " + Quoted(out)), 0);
  EXPECT_EQ(AllIn(dir.path()), (std::vector<std::string>{"job.prn", "out.pdf"}));
}

// An XLSX export under a file-size limit is "disk full" (61) in the suite's own one line,
// none of the spreadsheet library's, and leaves neither the output nor a scratch file: at a
// limit the library's own temporary parts meet (just below and at the workbook's size; it
// misses those failed writes itself) as at one the workbook itself meets. Under a limit of
// 64 MiB the workbook is written.
TEST(WholeOrNothingE2eTest, AnXlsxExportUnderAFileSizeLimitIsDiskFullInOneLine) {
  ImportHome home(2000);
  ASSERT_EQ(Shell(home.Import() + " >/dev/null"), 0);
  std::string scratch = home.dir.path() + "/scratch", out = home.dir.path() + "/out.xlsx",
              errors = home.dir.path() + "/errors";
  fs::create_directories(scratch);
  // Standard error through a pipe, which the limit does not cut short.
  auto exporting = [&](const std::string& limit) {
    std::string command = "TMPDIR=" + Quoted(scratch) + " " +
                          home.Lablist("export B:LAB.003 " + Quoted(out), "prlimit --fsize=" + limit) +
                          " 2>&1 >/dev/null | cat >" + Quoted(errors);
    return Shell("bash -o pipefail -c " + Quoted(command));
  };
  ASSERT_EQ(exporting("unlimited"), 0);
  const uintmax_t size = fs::file_size(out);
  constexpr uintmax_t kRoomy = uintmax_t{1} << 26;
  for (uintmax_t limit : {uintmax_t{100}, uintmax_t{4096}, size - 1, size, kRoomy}) {
    SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(size));
    fs::remove(out);
    int status = exporting(std::to_string(limit));
    EXPECT_EQ(AllIn(scratch), std::vector<std::string>{});
    if (limit == kRoomy) {
      EXPECT_EQ(status, 0);
      // The workbook's own time of making changes its compressed size by a byte or so.
      EXPECT_NEAR(static_cast<double>(Read(out).size()), static_cast<double>(size), 64);
      continue;
    }
    EXPECT_EQ(status, 61);
    std::string said = Read(errors);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("lablist: ", 0), 0u) << said;
    EXPECT_NE(said.find("disk full"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out));
  }
}

// lablist export to XLSX killed at system calls all through its run (strace's fault
// injection): no copy of the list is ever left in the temporary folder, and what it left
// beside the output goes with the next export there.
TEST(WholeOrNothingE2eTest, AKilledXlsxExportLeavesNoCopyOfTheList) {
  if (!StraceWorks()) GTEST_SKIP() << "skipped: strace cannot trace here";
  ImportHome home(2000);
  ASSERT_EQ(Shell(home.Import() + " >/dev/null"), 0);
  std::string scratch = home.dir.path() + "/scratch", folder = home.dir.path() + "/out",
              trace = home.dir.path() + "/trace";
  fs::create_directories(scratch);
  fs::create_directories(folder);
  auto exporting = [&](const std::string& wrapper) {
    return "TMPDIR=" + Quoted(scratch) + " " +
           home.Lablist("export B:LAB.003 " + Quoted(folder + "/out.xlsx"), wrapper);
  };
  ASSERT_EQ(Shell(exporting(kStrace + " -o " + Quoted(trace) + " -e trace=write,close,openat,rename")), 0);
  std::map<std::string, int> count;
  std::ifstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    size_t paren = line.find('(');
    if (paren != std::string::npos && line.rfind("+++", 0) != 0) ++count[line.substr(0, paren)];
  }
  ASSERT_GT(count["write"], 10);
  int killed = 0;
  for (const std::string name : {"write", "close", "openat", "rename"}) {
    for (int part = 1; part <= 4; ++part) {
      int nth = std::max(1, count[name] * part / 4);
      SCOPED_TRACE("killed at " + name + " number " + std::to_string(nth));
      fs::remove(folder + "/out.xlsx");
      int status =
          Shell(exporting(kStrace + " -o /dev/null -e inject=" + name + ":signal=KILL:when=" + std::to_string(nth)) +
                " >/dev/null 2>&1");
      if (status == 128 + SIGKILL || status == -1) ++killed;
      EXPECT_EQ(AllIn(scratch), std::vector<std::string>{});
    }
  }
  EXPECT_GT(killed, 8);
  ASSERT_EQ(Shell(exporting("")), 0);
  EXPECT_EQ(AllIn(folder), std::vector<std::string>{"out.xlsx"});
}

}  // namespace
}  // namespace labels::e2e
