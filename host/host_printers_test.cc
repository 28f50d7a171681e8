#include "host/host_printers.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/ports/failure.h"
#include "host/stop_signals.h"
#include "testing/faulty_drives.h"
#include "testing/host_files.h"
#include "testing/small_file_system.h"

namespace labels {
namespace {

using testing::FilesIn;
using testing::TempDir;

std::string ReadFile(const std::string& path) { return testing::ReadHostFile(path); }

void ExpectPrinterFailure(const std::function<void()>& action, const std::string& reason_part) {
  try {
    action();
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
    EXPECT_EQ(failure.subject(), "LPT1:");
    EXPECT_NE(failure.detail().find(reason_part), std::string::npos) << failure.detail();
  }
}

TEST(SpoolPrinterTest, EachJobIsANewFileMadeOnItsFirstByte) {
  TempDir dir;
  std::string folder = dir.path() + "/home/LPT1";
  SpoolPrinter printer(folder);
  printer.SetWidth(Printer::kNoLineBreak);
  printer.EndJob();
  EXPECT_TRUE(FilesIn(folder).empty()) << "a job without bytes leaves no file";

  printer.Print("FIRST\r\n");
  printer.Print("\x1b@");
  EXPECT_TRUE(FilesIn(folder).empty()) << "a job shows only once it has ended";
  printer.EndJob();
  std::string first = printer.job_path();
  printer.PrintLine("SECOND");
  printer.EndJob();

  std::vector<std::string> files = FilesIn(folder);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& name : files) {
    EXPECT_EQ(name.rfind("JOB-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".PRN") << name;
  }
  EXPECT_EQ(ReadFile(first), "FIRST\r\n\x1b@");
  EXPECT_EQ(ReadFile(printer.job_path()), "SECOND\r\n");
}

// A job that does not end (its program failed, or was stopped) leaves no job and no hidden
// file; the hidden file of a program killed in a job goes with the next job.
TEST(SpoolPrinterTest, AJobCutShortLeavesNothing) {
  TempDir dir;
  std::string folder = dir.path() + "/LPT1";
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::filesystem::create_directories(folder);
  std::string stale = folder + "/.~JOB." + std::to_string(gone) + ".1";
  std::ofstream(stale) << "PART OF A KILLED JOB";
  {
    SpoolPrinter printer(folder);
    printer.PrintLine("CUT SHORT");
    EXPECT_FALSE(std::filesystem::exists(stale));
    printer.AbandonJob();
    printer.PrintLine("DROPPED WITH THE PRINTER");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(SpoolPrinterTest, AFolderThatCannotBeMadeIsAPrinterFailure) {
  TempDir dir;
  std::ofstream(dir.path() + "/file") << "x";
  SpoolPrinter printer(dir.path() + "/file/LPT1");
  ExpectPrinterFailure([&] { printer.Print("x"); }, "spool folder");
}

TEST(FilePrinterTest, JobsAreAppendedToOneFile) {
  TempDir dir;
  std::string path = dir.path() + "/printer.txt";
  std::ofstream(path) << "OLD\n";
  FilePrinter printer(path);
  printer.PrintLine("ONE");
  printer.EndJob();
  printer.PrintLine("TWO");
  printer.EndJob();
  EXPECT_EQ(ReadFile(path), "OLD\nONE\r\nTWO\r\n");
}

TEST(FilePrinterTest, AFileThatCannotBeOpenedIsAPrinterFailureOnTheFirstByte) {
  TempDir dir;
  FilePrinter printer(dir.path() + "/missing/printer.txt");
  printer.EndJob();
  ExpectPrinterFailure([&] { printer.Print("x"); }, "cannot open");
}

TEST(PipePrinterTest, EachJobGoesThroughTheCommand) {
  TempDir dir;
  std::string path = dir.path() + "/out.txt";
  PipePrinter printer("cat >> '" + path + "'");
  printer.SetWidth(Printer::kNoLineBreak);
  printer.PrintLine("HELLO");
  printer.Print(std::string(200000, 'x'));  // more than a pipe holds
  printer.EndJob();
  printer.PrintLine("AGAIN");
  printer.EndJob();
  std::string expected = "HELLO\r\n" + std::string(200000, 'x') + "AGAIN\r\n";
  EXPECT_TRUE(ReadFile(path) == expected) << "got " << ReadFile(path).size() << " bytes";
}

TEST(PipePrinterTest, NothingIsStartedForAJobWithoutBytes) {
  TempDir dir;
  std::string marker = dir.path() + "/started";
  PipePrinter printer("touch '" + marker + "'");
  printer.EndJob();
  struct stat info;
  EXPECT_NE(stat(marker.c_str(), &info), 0);
}

// A test job through labpdf would only waste a sheet: it is dropped, the command never
// started for it; any other command takes it as every job.
TEST(PipePrinterTest, ATestJobThroughLabpdfIsDroppedAndThroughAnyOtherCommandSent) {
  TempDir dir;
  const std::string labpdf = dir.path() + "/labpdf";  // a stand-in that keeps what it reads
  {
    std::ofstream script(labpdf);
    script << "#!/bin/sh\ncat >> \"$1\"\n";
  }
  ASSERT_EQ(chmod(labpdf.c_str(), 0755), 0);
  struct Case {
    std::string command;  // ends in the file it writes
    std::string expected;
  } cases[] = {
      {labpdf + " " + dir.path() + "/a", "REPORT\r\n"},
      {"  " + labpdf + " " + dir.path() + "/b", "REPORT\r\n"},
      {"cat >> " + dir.path() + "/c", "THIS IS THE FIRST LINE\r\nREPORT\r\n"},
  };
  for (const Case& c : cases) {
    PipePrinter printer(c.command);
    printer.SetWidth(Printer::kNoLineBreak);
    printer.StartTestJob();
    printer.PrintLine("THIS IS THE FIRST LINE");
    printer.EndJob();
    printer.PrintLine("REPORT");
    printer.EndJob();
    EXPECT_EQ(ReadFile(c.command.substr(c.command.rfind(' ') + 1)), c.expected) << c.command;
  }
}

TEST(PipePrinterTest, ACommandThatFailsIsAPrinterFailure) {
  {
    PipePrinter printer("echo no paper >&2; exit 3");
    ExpectPrinterFailure(
        [&] {
          printer.Print("x");
          printer.EndJob();
        },
        "no paper (exit status 3)");
  }
  {
    // The command ends at once without reading: the writes fail, or the exit reports it.
    PipePrinter printer("exit 1");
    ExpectPrinterFailure(
        [&] {
          for (int i = 0; i < 100; ++i) printer.Print(std::string(10000, 'x'));
          printer.EndJob();
        },
        "exit status 1");
    printer.EndJob();  // ended already: nothing more to report
  }
  {
    PipePrinter printer("");
    ExpectPrinterFailure([&] { printer.Print("x"); }, "no command");
  }
}

TEST(PipePrinterTest, ACommandThatEndsWellWithoutReadingTheJobIsAPrinterFailure) {
  // A small job fits in the pipe, so its writes succeed unless the command has already
  // ended; either way the job was not printed.
  for (std::string command : {"exit 0", "head -c 3 >/dev/null"}) {
    PipePrinter printer(command);
    ExpectPrinterFailure(
        [&] {
          printer.Print(std::string(1000, 'x'));
          printer.EndJob();
        },
        "|" + command);
  }
}

// Whether the process pid has ended (gone, or a zombie waiting for whoever reaps orphans).
bool Gone(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z');
}

TEST(PipePrinterTest, AStopSignalEndsAStuckCommandAndThePrintJob) {
  TempDir dir;
  const std::string pids = dir.path() + "/pids";
  // The shell and a command under it that never read the job; each notes its pid.
  struct Case {
    const char* name;
    std::string bytes;  // a short job waits at its end, a long one in the write
  } cases[] = {{"waiting at the end of the job", "x"}, {"waiting in a write", std::string(1 << 20, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(pids.c_str());
    PipePrinter printer("echo $$ >> " + pids + "; sh -c 'echo $$ >> " + pids + "; exec sleep 60'; true");
    std::thread signaller([&] {
      while (ReadFile(pids).find('\n', ReadFile(pids).find('\n') + 1) == std::string::npos) usleep(1000);
      NoteStopSignal(SIGINT);  // as the handler does when the signal comes
    });
    try {
      printer.Print(c.bytes);
      printer.EndJob();
      ADD_FAILURE() << "the job ended without the signal";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kInterrupted);
      EXPECT_EQ(FailureLine("labtest", failure), "labtest: LPT1: interrupted (signal INT) (error 90)");
    }
    signaller.join();
    EXPECT_TRUE(ForgetOperatorInterrupt());
    std::istringstream lines(ReadFile(pids));
    pid_t shell = 0, command = 0;
    lines >> shell >> command;
    EXPECT_TRUE(Gone(shell));
    for (int tries = 0; tries < 500 && !Gone(command); ++tries) usleep(2000);  // reaped by init
    EXPECT_TRUE(Gone(command)) << "the command under the shell was left running";
  }
}

// A printer file that is a FIFO waits for its reader at the open and in every write once
// the FIFO is full; a stop signal ends either wait as "interrupted" (90).
TEST(FilePrinterTest, AStopSignalEndsTheWaitOfAFifo) {
  TempDir dir;
  struct sigaction wake {};
  wake.sa_handler = [](int) {};  // no SA_RESTART, as the programs' handlers
  sigaction(SIGUSR1, &wake, nullptr);
  for (bool with_reader : {false, true}) {
    SCOPED_TRACE(with_reader ? "in a write" : "at the open");
    std::string fifo = dir.path() + "/fifo" + std::to_string(with_reader);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    int reader = with_reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;  // never reads
    FilePrinter printer(fifo);
    pthread_t printing = pthread_self();
    std::thread signaller([&] {
      usleep(100 * 1000);
      NoteStopSignal(SIGINT);  // as the handler does when the signal comes
      pthread_kill(printing, SIGUSR1);
    });
    try {
      printer.Print(std::string(1 << 20, 'x'));
      ADD_FAILURE() << "the job ended without the signal";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 90) << failure.what();
    }
    signaller.join();
    EXPECT_TRUE(ForgetOperatorInterrupt());
    if (reader >= 0) close(reader);
  }
  signal(SIGUSR1, SIG_DFL);
}

TEST(MakeHostPrinterTest, TheSettingChoosesThePrinter) {
  TempDir dir;
  setenv("LABELS_HOME", dir.path().c_str(), 1);
  struct Case {
    const char* setting;
    bool spool, file, pipe, pdf;
  } cases[] = {{"", true, false, false, false},
               {"/tmp/x.prn", false, true, false, false},
               {"|lp -o raw", false, false, true, false},
               {"pdf:/tmp/jobs", false, false, true, true},
               {"./pdf:jobs", false, true, false, false}};
  for (const Case& c : cases) {
    setenv("LABELS_PRINTER", c.setting, 1);
    std::unique_ptr<Printer> printer = MakeHostPrinter();
    EXPECT_EQ(dynamic_cast<SpoolPrinter*>(printer.get()) != nullptr, c.spool) << c.setting;
    EXPECT_EQ(dynamic_cast<FilePrinter*>(printer.get()) != nullptr, c.file) << c.setting;
    EXPECT_EQ(dynamic_cast<PipePrinter*>(printer.get()) != nullptr, c.pipe) << c.setting;
    EXPECT_EQ(dynamic_cast<PdfPrinter*>(printer.get()) != nullptr, c.pdf) << c.setting;
  }
  unsetenv("LABELS_PRINTER");
  unsetenv("LABELS_HOME");
}

// A disk that fills while a job is written, at every amount of room from none to more than
// the job: the job's file is whole, or gone; a file of jobs holds the jobs before it and,
// whole or not at all, this one.
TEST(PrinterFullDiskTest, AJobThatDoesNotFitLeavesNoPartOfIt) {
  testing::SmallFileSystem disk(1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  std::string job;
  for (int line = 0; line < 2000; ++line) job += "LINE " + std::to_string(line) + " OF THE JOB\r\n";  // ~38 KB
  const std::string earlier = "EARLIER JOB\r\n";
  int failed = 0, whole = 0;
  for (uint64_t room = 0; room <= 48 * 1024; room += 4096) {
    SCOPED_TRACE("room " + std::to_string(room));
    std::string spool = disk.path() + "/LPT1";
    std::string file = disk.path() + "/JOBS.PRN";
    std::ofstream(file, std::ios::binary) << earlier;
    disk.FillLeaving(room);
    SpoolPrinter spool_printer(spool);
    FilePrinter file_printer(file);
    for (Printer* printer : std::initializer_list<Printer*>{&spool_printer, &file_printer}) {
      printer->SetWidth(Printer::kNoLineBreak);
      try {
        for (size_t at = 0; at < job.size(); at += 4000) printer->Print(std::string_view(job).substr(at, 4000));
        printer->EndJob();
        ++whole;
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::kPrinterFailure);
        ++failed;
      }
    }
    std::vector<std::string> jobs = FilesIn(spool);
    EXPECT_TRUE(jobs.empty() || (jobs.size() == 1 && ReadFile(spool + "/" + jobs[0]) == job))
        << jobs.size() << " files";
    std::string jobs_file = ReadFile(file);
    EXPECT_TRUE(jobs_file == earlier || jobs_file == earlier + job) << jobs_file.size() << " bytes";
    std::filesystem::remove_all(spool);
    std::filesystem::remove(file);
    std::filesystem::remove(disk.path() + "/FILLER");
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(whole, 0);
  RecordProperty("disk_full_jobs", std::to_string(failed));
}

}  // namespace
}  // namespace labels
