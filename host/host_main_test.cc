/*
 * Runs RunProgram in a forked child and judges it from outside, by exit status, output, error line
 * and terminal modes. RunChild makes the pipes and usually a pseudo-terminal, RunProgramInChild
 * connects them and calls RunProgram, and the parent then polls the descriptors, answering as the
 * operator where a test asks for it, until they end or ten seconds pass. The entry functions run
 * in the child, so their results reach the tests only through its status and what it writes.
 * Settings go in through the environment, which must be set before the fork.
 */
#include "host/host_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/ports/failure.h"
#include "testing/faulty_drives.h"
#include "testing/host_files.h"

namespace labels {
namespace {

using testing::TempDir;

// One operand is required: the tests below see both none and two refused.
const ProgramInfo kInfo = {"labtest", "labtest FILE", "tries out the host main", 1};

struct Outcome {
  int status = -1;  // exit status, or -1 when the child did not exit by itself
  std::string out;  // standard output, or the terminal's output when run on one
  std::string err;
  bool modes_restored = false;
};

// kSmallTerminal is 70x20, and gets the key "x" once it shows the request to grow.
enum class Stdin { kNotATerminal, kTerminal, kTerminalThatGoesAway, kSmallTerminal };

// The child's side: runs RunProgram with its output on the given pipes and reports on
// report_fd whether the terminal modes came back as they were.
[[noreturn]] void RunProgramInChild(const std::vector<std::string>& args, const EntryFunction& entry, Stdin terminal,
                                    int out_fd, int err_fd, int report_fd) {
  // On a pseudo-terminal forkpty has already connected the standard streams, so only this case
  // needs its input and output set up.
  if (terminal == Stdin::kNotATerminal) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
  }
  // Standard error goes to a pipe even on a terminal, which keeps the error line apart from the
  // screen output.
  dup2(err_fd, STDERR_FILENO);
  setenv("TERM", "xterm-256color", 1);
  std::vector<std::string> strings = {"labtest"};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into strings, which must not change or grow from here on.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  // Zeroed because tcgetattr fails without a terminal and leaves them alone; both are then equal
  // and the modes count as restored.
  termios before{}, after{};
  tcgetattr(STDIN_FILENO, &before);
  int status = RunProgram(static_cast<int>(strings.size()), argv.data(), kInfo, entry);
  tcgetattr(STDIN_FILENO, &after);
  bool same = before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag;
  // _exit does not flush stdio, so what is still buffered must go out now. _exit itself keeps the
  // child from running the test program's own exit handlers.
  std::fflush(stdout);
  // A child killed before this line reports nothing, and the parent then takes the modes as not
  // restored.
  if (write(report_fd, same ? "R" : "C", 1) < 0) _exit(120);
  _exit(status);
}

// Appends what fd has to into; false at its end, when it is closed if close_at_end.
bool ReadInto(int fd, std::string& into, bool close_at_end) {
  char buffer[4096];
  // A pipe at its end gives 0; on Linux the master of a pseudo-terminal gives an error once the
  // other side is closed. Both count as the end.
  ssize_t count = read(fd, buffer, sizeof buffer);
  if (count > 0) {
    into.append(buffer, static_cast<size_t>(count));
    return true;
  }
  if (close_at_end) close(fd);
  return false;
}

// The operator's side of the terminal after the program wrote to it: the small terminal gets
// the key "x" once it asks to grow; the terminal that goes away is closed after the first
// screen (false: it is gone).
bool AnswerTerminal(Stdin terminal, int master, const std::string& out, bool& typed) {
  // out holds everything read so far, so the request is found even when it arrives in pieces;
  // typed keeps the key from being sent twice.
  if (terminal == Stdin::kSmallTerminal && !typed && out.find("Please make") != std::string::npos) {
    typed = write(master, "x", 1) == 1;
  }
  if (terminal == Stdin::kTerminalThatGoesAway && out.size() > 100) {
    close(master);  // the terminal window is closed under the program
    return false;
  }
  return true;
}

// A child process, on a fresh pseudo-terminal (its side in master) unless kNotATerminal.
pid_t Fork(Stdin terminal, int& master) {
  // master keeps the caller's value here, -1.
  if (terminal == Stdin::kNotATerminal) return fork();
  // Rows come first in winsize: 25 rows of 80 columns.
  winsize size{25, 80, 0, 0};
  if (terminal == Stdin::kSmallTerminal) size = winsize{20, 70, 0, 0};
  return forkpty(&master, nullptr, nullptr, &size);
}

// Runs RunProgram in a child process, with standard input either /dev/null or a fresh 80x25
// pseudo-terminal, and collects what it wrote and its exit status.
Outcome RunChild(const std::vector<std::string>& args, const EntryFunction& entry, Stdin terminal = Stdin::kTerminal) {
  int err_pipe[2], report_pipe[2], out_pipe[2];
  if (pipe(err_pipe) != 0 || pipe(report_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe");
  int master = -1;
  std::fflush(nullptr);  // else the child flushes the test's own buffered output as its own
  pid_t child = Fork(terminal, master);
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) RunProgramInChild(args, entry, terminal, out_pipe[1], err_pipe[1], report_pipe[1]);
  // The parent must give up its copies of the writing ends, or the pipes would never come to their
  // end and the loop would run to the deadline.
  close(err_pipe[1]);
  close(report_pipe[1]);
  close(out_pipe[1]);
  Outcome outcome;
  std::string report;
  bool typed = false;
  int out_fd = terminal == Stdin::kNotATerminal ? out_pipe[0] : master;
  std::vector<std::pair<int, std::string*>> sources = {
      {out_fd, &outcome.out}, {err_pipe[0], &outcome.err}, {report_pipe[0], &report}};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!sources.empty() && std::chrono::steady_clock::now() < deadline) {
    std::vector<pollfd> fds;
    for (auto& source : sources) fds.push_back({source.first, POLLIN, 0});
    // Waits at most 100 ms at a time, so the deadline is looked at even when the child is silent.
    if (poll(fds.data(), fds.size(), 100) <= 0) continue;
    // Goes backwards because entries are erased on the way: erasing number i leaves the lower ones
    // in step with fds.
    for (size_t i = fds.size(); i-- > 0;) {
      // Not limited to POLLIN: a hang-up is reported unasked and must be read to find the end.
      if (!fds[i].revents) continue;
      bool on_terminal = fds[i].fd == master;
      // The terminal that goes away is closed by AnswerTerminal, so ReadInto must leave it open.
      bool open = ReadInto(fds[i].fd, *sources[i].second, !on_terminal || terminal != Stdin::kTerminalThatGoesAway);
      if (open && on_terminal) open = AnswerTerminal(terminal, master, outcome.out, typed);
      if (!open) sources.erase(sources.begin() + static_cast<long>(i));
    }
  }
  // Sources left over mean that time ran out. The kill lets waitpid return, and the status stays
  // -1 unless the child had already exited.
  if (!sources.empty()) kill(child, SIGKILL);
  for (auto& source : sources) close(source.first);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  outcome.modes_restored = report == "R";
  return outcome;
}

TEST(RunProgramTest, HelpAndVersionAreAnsweredWithoutATerminal) {
  bool ran = false;
  auto entry = [&](Platform&, const std::vector<std::string>&) {
    ran = true;
    return 0;
  };
  Outcome version = RunChild({"--version"}, entry, Stdin::kNotATerminal);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("labtest (label suite) ") + LABELS_VERSION + "\n");
  Outcome help = RunChild({"--help"}, entry, Stdin::kNotATerminal);
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 finds the text only at the very start, so 0 means "starts with".
  EXPECT_EQ(help.out.rfind("Usage: labtest FILE\ntries out the host main\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("LABELS_PRINTER"), std::string::npos);
  EXPECT_FALSE(ran);
}

TEST(RunProgramTest, OptionsAndStrayArgumentsAreAnsweredTheSameWithOrWithoutATerminal) {
  const std::string usage = "usage: labtest FILE\nTry 'labtest --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out_start;  // on standard output, without a terminal
    std::string err;
  } cases[] = {
      {{"-h"}, 0, "Usage: labtest FILE\n", ""},
      {{"-V"}, 0, "labtest (label suite) ", ""},
      {{"--hlep"}, 2, "", "labtest: unknown option '--hlep'\n" + usage},
      {{"extra", "more"}, 2, "", "labtest: unexpected argument 'more'\n" + usage},
      {{}, 2, "", "labtest: missing argument\n" + usage},
      {{"-x", "--help"}, 2, "", "labtest: unknown option '-x'\n" + usage},
  };
  // Each case runs both ways, since the command line is answered before a terminal is needed.
  for (const Case& c : cases) {
    for (Stdin terminal : {Stdin::kNotATerminal, Stdin::kTerminal}) {
      SCOPED_TRACE(::testing::PrintToString(c.args) + (terminal == Stdin::kTerminal ? " on a terminal" : ""));
      bool ran = false;
      Outcome outcome = RunChild(
          c.args,
          [&](Platform&, const std::vector<std::string>&) {
            ran = true;
            return 0;
          },
          terminal);
      EXPECT_EQ(outcome.status, c.status);
      EXPECT_EQ(outcome.err, c.err);
      if (terminal == Stdin::kNotATerminal) {
        // For the refused cases out_start is empty and matches anything; their message is checked
        // on standard error.
        EXPECT_EQ(outcome.out.rfind(c.out_start, 0), 0u) << outcome.out;
      }
      if (terminal == Stdin::kTerminal && c.status == 2) {
        EXPECT_EQ(outcome.out, "");  // the terminal untouched
      }
      EXPECT_TRUE(outcome.modes_restored);
      EXPECT_FALSE(ran);
    }
  }
}

TEST(RunProgramTest, AKeyTypedWhileTheTerminalIsTooSmallIsDroppedWithABeep) {
  Outcome outcome = RunChild(
      {"FILE"},
      [](Platform& p, const std::vector<std::string>&) {
        p.console.Write("HIDDEN");
        // Polls for a whole second, so the key sent by AnswerTerminal has time to arrive; a key
        // that gets through shows as status 10.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
          if (p.console.ReadKey()) return 10;  // the key came through
        }
        return 0;
      },
      Stdin::kSmallTerminal);
  EXPECT_EQ(outcome.status, 0);
  // The entry runs on 70x20, so the request takes the place of its screen and "HIDDEN" must never
  // appear.
  size_t request = outcome.out.find("Please make the window at least 80 columns by 25 rows.");
  ASSERT_NE(request, std::string::npos) << outcome.out;
  // The search starts at the request, since the key is typed only after it.
  EXPECT_NE(outcome.out.find('\a', request), std::string::npos) << "no beep";
  EXPECT_EQ(outcome.out.find("HIDDEN"), std::string::npos);
}

TEST(RunProgramTest, AStandardInputThatIsNoTerminalIsAFailure) {
  Outcome outcome = RunChild(
      {"FILE"}, [](Platform&, const std::vector<std::string>&) { return 0; }, Stdin::kNotATerminal);
  // The operand is valid and the entry touches no port, so the failure comes from setting up the
  // program.
  EXPECT_EQ(outcome.status, 83);
  EXPECT_EQ(outcome.err, "labtest: terminal: terminal cannot be used (standard input is not a terminal) (error 83)\n");
}

TEST(RunProgramTest, EveryWayOutRestoresTheTerminal) {
  TempDir dir;
  std::string printed = dir.path() + "/printed";
  // The child inherits this, which keeps it away from the user's own home of the suite.
  setenv("LABELS_HOME", dir.path().c_str(), 1);
  struct Case {
    const char* name;
    const char* printer;
    EntryFunction entry;
    int status;
    std::string err;  // the start of the one line on standard error
  } cases[] = {
      {"normal end", printed.c_str(),
       [](Platform& p, const std::vector<std::string>& args) {
         p.console.Write("HELLO");
         p.printer.Print(args.at(0));
         return 7;
       },
       7, ""},
      {"failure", printed.c_str(),
       [](Platform&, const std::vector<std::string>&) -> int {
         throw Failure(FailureKind::kFileNotFound, "B:LAB.009");
       },
       53, "labtest: B:LAB.009: file not found (error 53)\n"},
      {"other exception", printed.c_str(),
       [](Platform&, const std::vector<std::string>&) -> int { throw std::runtime_error("boom"); }, 1,
       "labtest: unexpected error: boom\n"},
      {"print job that fails at its end", "|exit 4",
       [](Platform& p, const std::vector<std::string>&) {
         // The command ends with status 4 whatever it is sent, and the entry's 0 must give way to
         // the printer's failure, 25.
         p.printer.Print("x");
         return 0;
       },
       // Whether the write or the end of the job meets the ended command first is a race.
       25, "labtest: LPT1: printer failure (exit status 4 from |exit 4"},
      {"signal", printed.c_str(),
       [](Platform& p, const std::vector<std::string>&) {
         p.console.SetCursorShape(7, 0);
         p.console.ReadKey();
         // Nothing is thrown at this point; a later ReadKey notices the pending signal and raises
         // the failure that ends the loop.
         raise(SIGTERM);
         while (true) p.console.ReadKey();
         return 0;
       },
       90, "labtest: terminal: interrupted (signal TERM) (error 90)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the case before printed. After the normal end, a file found at the end of the
    // test could only come from a job that should have been abandoned.
    unlink(printed.c_str());
    setenv("LABELS_PRINTER", c.printer, 1);
    Outcome outcome = RunChild({"JOB"}, c.entry);
    EXPECT_EQ(outcome.status, c.status);
    // Only the start is compared, because the printer's line may go on differently from run to
    // run.
    EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
    // The cases that end in a Failure, 53, 25 and 90, must give exactly one line that closes with
    // their code; 7 is the entry's own result and 1 an unexpected error.
    if (c.status != 7 && c.status != 1) {
      std::string end = "(error " + std::to_string(c.status) + ")\n";
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
      EXPECT_TRUE(outcome.err.ends_with(end)) << outcome.err;
    } else if (c.status == 7) {
      EXPECT_EQ(outcome.err, "");
    }
    EXPECT_TRUE(outcome.modes_restored);
  }
  std::ifstream in(printed);
  std::string job;
  // With the file gone the read fails and job stays empty.
  std::getline(in, job);
  EXPECT_EQ(job, "") << "only the first case prints to the file, and it was removed after";
  unsetenv("LABELS_PRINTER");
  unsetenv("LABELS_HOME");
}

TEST(RunProgramTest, TheCursorShapeIsPutBack) {
  Outcome outcome = RunChild({"FILE"}, [](Platform& p, const std::vector<std::string>&) {
    p.console.SetCursorShape(7, 0);
    p.console.ReadKey();
    return 0;
  });
  // Block while the program runs, the terminal's own shape again before it leaves the
  // program's screen.
  size_t block = outcome.out.find("\x1b[1 q");
  size_t reset = outcome.out.find("\x1b[0 q");
  // The last such sequence counts, as the program's final leaving of its screen.
  size_t leave = outcome.out.rfind("\x1b[?1049l");
  ASSERT_NE(block, std::string::npos);
  ASSERT_NE(reset, std::string::npos);
  // Both searches take the first match, so a reset sent before the block would fail here.
  EXPECT_LT(block, reset);
  EXPECT_LT(reset, leave);
}

TEST(RunProgramTest, ANormalEndHandsOverThePrintJob) {
  TempDir dir;
  std::string printed = dir.path() + "/printed";
  setenv("LABELS_PRINTER", ("|cat > " + printed).c_str(), 1);
  Outcome outcome = RunChild({"FILE"}, [](Platform& p, const std::vector<std::string>&) {
    p.printer.PrintLine("LABEL");
    return 0;
  });
  unsetenv("LABELS_PRINTER");
  EXPECT_EQ(outcome.status, 0);
  // PrintLine ends the line with carriage return and line feed, and both reach the command
  // unchanged.
  EXPECT_EQ(testing::ReadHostFile(printed), "LABEL\r\n");
}

TEST(RunProgramTest, TheNextProgramStartsOnARestoredTerminal) {
  TempDir dir;
  std::string stub = dir.path() + "/labstub";
  // The stub writes to standard error, which is the pipe, while stty reads the modes of its
  // standard input, the terminal left by the program.
  std::ofstream(stub) << "#!/bin/sh\necho \"args: $*\" >&2\nstty -a >&2\nexit 3\n";
  chmod(stub.c_str(), 0755);
  std::string path = std::getenv("PATH");
  // Put first in PATH, so that LABSTUB is found as the lower-case labstub.
  setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
  Outcome outcome = RunChild({"FILE"}, [](Platform& p, const std::vector<std::string>&) {
    p.console.Write("MENU");
    p.console.ReadKey();
    p.launcher.Start("LABSTUB", {"B:LAB.000", "LABELS"});
    return 0;
  });
  setenv("PATH", path.c_str(), 1);
  // The stub's 3 and not the entry's 0: Start does not come back when the program is found.
  EXPECT_EQ(outcome.status, 3);
  EXPECT_NE(outcome.err.find("args: B:LAB.000 LABELS\n"), std::string::npos) << outcome.err;
  // The space before the word tells the set mode from "-icanon"; the one after "-echo " below
  // keeps settings such as -echoprt from matching.
  EXPECT_NE(outcome.err.find(" icanon"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("-icanon"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("-echo "), std::string::npos) << outcome.err;
}

TEST(RunProgramTest, WhatIsWrittenBeforeALongComputationIsShown) {
  Outcome outcome = RunChild({"FILE"}, [](Platform& p, const std::vector<std::string>&) {
    p.console.ReadKey();
    p.console.Write("SORTING");
    usleep(300000);  // busy, reading no keys
    // A killed program cannot draw on its way out, so "SORTING" must have been sent during the
    // pause, without a ReadKey to bring it out.
    raise(SIGKILL);  // ends without any drawing on the way out
    return 0;
  });
  // Ended by a signal and not by an exit, so the status stays -1.
  EXPECT_EQ(outcome.status, -1);
  EXPECT_NE(outcome.out.find("SORTING"), std::string::npos);
}

TEST(RunProgramTest, ATerminalThatGoesAwayEndsTheProgram) {
  Outcome outcome = RunChild(
      {"FILE"},
      [](Platform& p, const std::vector<std::string>&) {
        // 25 lines of 17 characters are 425, well over the 100 bytes after which the parent closes
        // the terminal.
        for (int i = 0; i < 25; ++i) p.console.WriteLine("SOME TEXT TO SHOW");
        while (true) p.console.ReadKey();
        return 0;
      },
      Stdin::kTerminalThatGoesAway);
  EXPECT_EQ(outcome.status, 90) << outcome.err;
  // The line still arrives because standard error is a pipe and outlives the terminal.
  EXPECT_NE(outcome.err.find("(error 90)"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace labels
